// MainMenu: a form's menu bar with drop-down menus and items that act when
// chosen, can be enabled, checked and hidden (MenuItem).
#pragma once

#include <QPointer>

#include <deque>
#include <functional>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class QMenuBar;

namespace qvr::ui {

class Form;

class MenuItem {
public:
    MenuItem(QAction* action, QMenu* menu);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Items of a drop-down menu (only for items made by MainMenu::AddMenu).
    MenuItem* AddItem(std::string_view caption);
    void AddSeparator();

    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const;
    // A checked item shows a check mark.
    void SetChecked(bool checked);
    [[nodiscard]] bool Checked() const;
    void SetVisible(bool visible);
    [[nodiscard]] bool Visible() const;
    void SetCaption(std::string_view caption);
    [[nodiscard]] std::string Caption() const;
    // A key that chooses the item from any window of the program ("Ctrl+S",
    // "F1"), shown beside its caption.
    void SetShortcut(std::string_view keys);
    [[nodiscard]] std::string Shortcut() const;
    // Chooses the item as the user does: OnClick runs when it is enabled.
    void Click();

    std::function<void()> OnClick;

private:
    friend class MainMenu;
    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    std::deque<MenuItem>* items_ = nullptr;
};

class MainMenu {
public:
    explicit MainMenu(Form* form);
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // A drop-down menu on the bar ("&File").
    MenuItem* AddMenu(std::string_view caption);
    // An item on the bar itself that acts when clicked ("&Options").
    MenuItem* AddItem(std::string_view caption);

    [[nodiscard]] QMenuBar* Bar() const { return bar_; }

private:
    MenuItem* Keep(QAction* action, QMenu* menu);

    QMenuBar* bar_;
    std::deque<MenuItem> items_;  // stable addresses
};

}  // namespace qvr::ui
