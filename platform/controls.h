// The controls windows place on a form by pixel coordinates: Panel, Label,
// CheckBox, ComboBox and SpeedButton, with the common Control methods
// (bounds, visibility, enabling, hint, colour, font, alignment).
#pragma once

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/glyphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::ui {

// Where a control sits in its parent as the parent's size changes: None keeps
// its bounds; Top and Bottom take the whole width at that edge, keeping their
// height; Client fills what the others leave. Controls are stacked in the
// order they were aligned.
enum class Align { None, Top, Bottom, Client };

namespace detail {
// The widget a control created on `parent` belongs in: a form's client area
// for a form, the widget itself otherwise.
[[nodiscard]] QWidget* ClientOf(QWidget* parent);
void SetAlign(QWidget* control, Align align);
void SetBackground(QWidget* control, Color color);
void SetFont(QWidget* control, const Font& font);
// The text colour of the active and inactive groups (not the disabled one).
void SetTextColor(QPalette& palette, const QColor& color);
void SetHint(QWidget* control, std::string_view hint);
}  // namespace detail

// The methods every control has, on top of the Qt widget it is.
template <class QtWidget> class Control : public QtWidget {
public:
    explicit Control(QWidget* parent) : QtWidget(detail::ClientOf(parent)) {}

    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    void SetLeft(int left) { this->move(left, this->y()); }
    void SetTop(int top) { this->move(this->x(), top); }
    void SetWidth(int width) { this->resize(width, this->height()); }
    void SetHeight(int height) { this->resize(this->width(), height); }
    [[nodiscard]] int Left() const { return this->x(); }
    [[nodiscard]] int Top() const { return this->y(); }
    [[nodiscard]] int Width() const { return this->width(); }
    [[nodiscard]] int Height() const { return this->height(); }

    // Visible is the control's own setting; it shows only while its parent
    // window is shown too.
    void SetVisible(bool visible) { this->setVisible(visible); }
    [[nodiscard]] bool Visible() const { return !this->isHidden(); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }
    [[nodiscard]] bool Enabled() const { return this->isEnabled(); }
    void SetHint(std::string_view hint) { detail::SetHint(this, hint); }
    void SetColor(Color color) { detail::SetBackground(this, color); }
    void SetFont(const Font& font) { detail::SetFont(this, font); }
    void SetAlign(Align align) { detail::SetAlign(this, align); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    // Paints at once (not at the next turn of the event loop).
    void Repaint() { this->repaint(); }
    void Invalidate() { this->update(); }
};

// A raised rectangle with a colour and an optional caption in its centre.
class Panel : public Control<QFrame> {
public:
    explicit Panel(QWidget* parent);
    void SetCaption(std::string_view caption);
    [[nodiscard]] std::string Caption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// A caption that sizes itself to its text (transparent: it shows the colour
// of what it stands on). Its font colour is the font's.
class Label : public Control<QLabel> {
public:
    explicit Label(QWidget* parent);
    void SetCaption(std::string_view caption);
    [[nodiscard]] std::string Caption() const;
    void SetAutoSize(bool autoSize);
    void SetFont(const Font& font);
    // Bold asked of a family that has no bold face (the program's MS Sans
    // Serif): the text is drawn twice, one pixel apart, as Windows does.
    [[nodiscard]] bool SyntheticBold() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    bool autoSize_ = true;
};

class CheckBox : public Control<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent);
    void SetCaption(std::string_view caption);
    [[nodiscard]] std::string Caption() const;
    [[nodiscard]] bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }  // runs no OnClick
    // After the user has toggled the box.
    std::function<void()> OnClick;
};

// A drop-down list with an edit field (or a plain list with SetEditable
// false). OnChange runs when the user picks an item or types into the field,
// never when the program sets the items, the item index or the text.
class ComboBox : public Control<QComboBox> {
public:
    explicit ComboBox(QWidget* parent);
    void Clear();
    void AddItem(std::string_view text);
    void SetItems(const std::vector<std::string>& items);
    [[nodiscard]] int ItemCount() const { return count(); }
    [[nodiscard]] std::string Item(int index) const;
    // -1 when the text is no item of the list.
    [[nodiscard]] int ItemIndex() const;
    void SetItemIndex(int index);
    [[nodiscard]] std::string Text() const;
    void SetText(std::string_view text);
    void SetEditable(bool editable);
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }
    std::function<void()> OnChange;

private:
    QLineEdit* connectedEdit_ = nullptr;
};

// A flat 25 x 25 button with a glyph (or a caption) and a hint. It never
// takes the keyboard focus, so a grid's in-place editor keeps it.
class SpeedButton : public Control<QToolButton> {
public:
    explicit SpeedButton(QWidget* parent);
    void SetGlyph(Glyph glyph);
    void SetCaption(std::string_view caption);
    std::function<void()> OnClick;
};

}  // namespace qvr::ui
