// The controls on Qt widgets, and the alignment of controls in their parent.
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "platform/handler_window.h"

#include "platform/form.h"
#include "platform/qt_convert.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace qvr::ui {
namespace detail {
namespace {

const char* const AlignProperty = "qvrAlign";

// Lays out the aligned children of one parent whenever it changes size.
class AlignLayout final : public QObject {
public:
    explicit AlignLayout(QWidget* parent) : QObject(parent), parent_(parent) {
        setObjectName(QStringLiteral("qvrAlignLayout"));
        parent->installEventFilter(this);
    }

    void Apply() {
        QRect free = parent_->contentsRect();
        QWidget* client = nullptr;
        for (QObject* child : parent_->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget == nullptr || widget->isWindow()) continue;
            switch (static_cast<Align>(widget->property(AlignProperty).toInt())) {
            case Align::None:
                break;
            case Align::Top:
                widget->setGeometry(free.left(), free.top(), free.width(), widget->height());
                free.setTop(free.top() + widget->height());
                break;
            case Align::Bottom:
                widget->setGeometry(free.left(), free.bottom() + 1 - widget->height(), free.width(),
                                    widget->height());
                free.setBottom(free.bottom() - widget->height());
                break;
            case Align::Client:
                client = widget;
                break;
            }
        }
        if (client != nullptr) client->setGeometry(free);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            Apply();
        return false;
    }

private:
    QWidget* parent_;
};

}  // namespace

QWidget* ClientOf(QWidget* parent) {
    if (auto* form = dynamic_cast<Form*>(parent)) return form->ClientArea();
    return parent;
}

void SetAlign(QWidget* control, Align align) {
    control->setProperty(AlignProperty, static_cast<int>(align));
    QWidget* parent = control->parentWidget();
    if (parent == nullptr) return;
    auto* layout =
        parent->findChild<AlignLayout*>(QStringLiteral("qvrAlignLayout"), Qt::FindDirectChildrenOnly);
    if (layout == nullptr) layout = new AlignLayout(parent);
    layout->Apply();
}

void SetBackground(QWidget* control, Color color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ToQt(color));
    palette.setColor(QPalette::Button, ToQt(color));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void SetTextColor(QPalette& palette, const QColor& color) {
    // The disabled group keeps the style's grey, so a disabled menu item or
    // control looks disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, color);
}

void SetFont(QWidget* control, const Font& font) {
    control->setFont(ToQt(font));
    QPalette palette = control->palette();
    SetTextColor(palette, ToQt(font.color));
    control->setPalette(palette);
}

void SetHint(QWidget* control, std::string_view hint) {
    control->setToolTip(ToQt(hint));
}

}  // namespace detail

Panel::Panel(QWidget* parent) : Control<QFrame>(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    detail::SetBackground(this, clSilver);
    resize(185, 41);
}

void Panel::SetCaption(std::string_view caption) {
    caption_ = detail::ToQt(caption);
    update();
}

std::string Panel::Caption() const {
    return detail::FromQt(caption_);
}

void Panel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (caption_.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

Label::Label(QWidget* parent) : Control<QLabel>(parent) {
    adjustSize();
}

void Label::SetCaption(std::string_view caption) {
    setText(detail::ToQt(caption));
    if (autoSize_) adjustSize();
}

bool Label::SyntheticBold() const {
    if (font().weight() < QFont::DemiBold) return false;
    const QString family = QFontInfo(font()).family();
    for (const QString& style : QFontDatabase::styles(family))
        if (QFontDatabase::weight(family, style) >= QFont::DemiBold) return false;
    return true;
}

void Label::paintEvent(QPaintEvent* event) {
    if (!SyntheticBold()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect().adjusted(0, 0, -1, 0);
    for (int dx : {0, 1}) painter.drawText(area.translated(dx, 0), static_cast<int>(alignment()), text());
}

QSize Label::sizeHint() const {
    const QSize size = QLabel::sizeHint();
    return SyntheticBold() ? QSize(size.width() + 1, size.height()) : size;
}

std::string Label::Caption() const {
    return detail::FromQt(text());
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) adjustSize();
}

void Label::SetFont(const Font& font) {
    detail::SetFont(this, font);
    if (autoSize_) adjustSize();
}

CheckBox::CheckBox(QWidget* parent) : Control<QCheckBox>(parent) {
    connect(this, &QCheckBox::clicked, this, [this] {
        if (OnClick) detail::RunHandlerOf(this, OnClick);
    });
    resize(sizeHint());
}

void CheckBox::SetCaption(std::string_view caption) {
    setText(detail::ToQt(caption));
    resize(std::max(width(), sizeHint().width()), height());
}

std::string CheckBox::Caption() const {
    return detail::FromQt(text());
}

ComboBox::ComboBox(QWidget* parent) : Control<QComboBox>(parent) {
    SetEditable(true);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (OnChange) detail::RunHandlerOf(this, OnChange);
    });
    resize(145, sizeHint().height());
}

void ComboBox::SetEditable(bool editable) {
    setEditable(editable);
    if (!editable) return;
    setInsertPolicy(QComboBox::NoInsert);
    if (lineEdit() == connectedEdit_) return;
    connectedEdit_ = lineEdit();
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
        if (OnChange) detail::RunHandlerOf(this, OnChange);
    });
}

void ComboBox::Clear() {
    const QString text = currentText();
    clear();
    if (isEditable()) setEditText(text);  // the field keeps its text, as the list empties
}

void ComboBox::AddItem(std::string_view text) {
    const QString edit = currentText();
    const bool first = count() == 0;
    addItem(detail::ToQt(text));
    // Adding the first item must not replace the text of the field.
    if (first && isEditable()) {
        setCurrentIndex(-1);
        setEditText(edit);
    }
}

void ComboBox::SetItems(const std::vector<std::string>& items) {
    Clear();
    for (const std::string& item : items) AddItem(item);
}

std::string ComboBox::Item(int index) const {
    return index >= 0 && index < count() ? detail::FromQt(itemText(index)) : std::string();
}

int ComboBox::ItemIndex() const {
    if (!isEditable()) return currentIndex();
    const int index = currentIndex();
    return index >= 0 && itemText(index) == currentText() ? index : findText(currentText(), Qt::MatchExactly);
}

void ComboBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        if (isEditable()) setEditText(QString());
        return;
    }
    setCurrentIndex(index);
    if (isEditable()) setEditText(itemText(index));
}

std::string ComboBox::Text() const {
    return detail::FromQt(currentText());
}

void ComboBox::SetText(std::string_view text) {
    if (isEditable()) {
        setEditText(detail::ToQt(text));
        return;
    }
    setCurrentIndex(findText(detail::ToQt(text), Qt::MatchExactly));
}

SpeedButton::SpeedButton(QWidget* parent) : Control<QToolButton>(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setIconSize(QSize(23, 23));
    resize(25, 25);
    connect(this, &QToolButton::clicked, this, [this] {
        if (OnClick) detail::RunHandlerOf(this, OnClick);
    });
}

void SpeedButton::SetGlyph(Glyph glyph) {
    setIcon(GlyphIcon(glyph));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void SpeedButton::SetCaption(std::string_view caption) {
    setText(detail::ToQt(caption));
    if (icon().isNull()) setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The style's disabled grey all but vanishes on a silver panel: a
    // disabled Cancel or Print still shows where it is.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    setPalette(palette);
}

}  // namespace qvr::ui
