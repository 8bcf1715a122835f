// MainMenu on QMenuBar and QAction.
#include "platform/menu.h"
#include "platform/handler_guard.h"
#include "platform/handler_window.h"

#include "platform/form.h"
#include "platform/qt_convert.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace qvr::ui {

MenuItem::MenuItem(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

MenuItem* MenuItem::AddItem(std::string_view caption) {
    if (menu_.isNull() || items_ == nullptr) return nullptr;
    QAction* action = menu_->addAction(detail::ToQt(caption));
    MenuItem& item = items_->emplace_back(action, nullptr);
    item.items_ = items_;
    QObject::connect(action, &QAction::triggered, action, [&item, action] {
        if (item.OnClick) detail::RunHandlerOf(action, item.OnClick);
    });
    return &item;
}

void MenuItem::AddSeparator() {
    if (!menu_.isNull()) menu_->addSeparator();
}

void MenuItem::SetEnabled(bool enabled) {
    action_->setEnabled(enabled);
}
bool MenuItem::Enabled() const {
    return action_->isEnabled();
}
void MenuItem::SetChecked(bool checked) {
    action_->setCheckable(true);
    action_->setChecked(checked);
}
bool MenuItem::Checked() const {
    return action_->isChecked();
}
void MenuItem::SetVisible(bool visible) {
    action_->setVisible(visible);
}
bool MenuItem::Visible() const {
    return action_->isVisible();
}
void MenuItem::SetCaption(std::string_view caption) {
    action_->setText(detail::ToQt(caption));
}
std::string MenuItem::Caption() const {
    return detail::FromQt(action_->text());
}

void MenuItem::SetShortcut(std::string_view keys) {
    action_->setShortcut(QKeySequence(detail::ToQt(keys)));
    // The input and output windows are windows of their own: the keys work there too.
    action_->setShortcutContext(Qt::ApplicationShortcut);
}
std::string MenuItem::Shortcut() const {
    return detail::FromQt(action_->shortcut().toString());
}

void MenuItem::Click() {
    if (action_->isEnabled() && action_->isVisible()) action_->trigger();
}

MainMenu::MainMenu(Form* form) : bar_(new QMenuBar(form)) {
    // The program's own menu bar stays in its window on every desktop.
    bar_->setNativeMenuBar(false);
}

MenuItem* MainMenu::AddMenu(std::string_view caption) {
    QMenu* menu = bar_->addMenu(detail::ToQt(caption));
    return Keep(menu->menuAction(), menu);
}

MenuItem* MainMenu::AddItem(std::string_view caption) {
    return Keep(bar_->addAction(detail::ToQt(caption)), nullptr);
}

MenuItem* MainMenu::Keep(QAction* action, QMenu* menu) {
    MenuItem& item = items_.emplace_back(action, menu);
    item.items_ = &items_;
    if (menu == nullptr)
        QObject::connect(action, &QAction::triggered, action, [&item, action] {
            if (item.OnClick) detail::RunHandlerOf(action, item.OnClick);
        });
    return &item;
}

}  // namespace qvr::ui
