// Form on a QWidget: a menu bar on top, the client area below it, and the
// window events turned into the form's events.
#include "platform/form.h"
#include "platform/controls.h"
#include "platform/handler_guard.h"
#include "platform/handler_window.h"

#include "platform/menu.h"
#include "platform/qt_convert.h"
#include "platform/screen.h"
#include "platform/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QStyle>
#include <QTimer>

#include <QWindowStateChangeEvent>
#include <cstdio>
#include <optional>

namespace qvr::ui {
namespace {

// The form last made active, kept while the program itself is in the
// background, so coming back to the same form is no new activation.
QPointer<Form> lastActive;

// The window to be active again after a dialog (see HoldActivation).
QPointer<QWidget> heldFor;
int holdGeneration = 0;
constexpr int HoldAfterDialogMs = 1000;

}  // namespace

void detail::HoldActivation(QWidget* window) {
    heldFor = window;
    ++holdGeneration;
}

namespace {
// A click of the user ends the hold at once: a window the user picks is
// activated as usual. A key does not: it goes to the held window anyway.
class HoldEndsOnClick final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && !heldFor.isNull() &&
            QApplication::activeModalWidget() == nullptr) {
            heldFor = nullptr;
            ++holdGeneration;
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

void detail::EndActivationHold() {
    if (heldFor.isNull()) return;
    static QObject* clicks = nullptr;
    if (clicks == nullptr && QCoreApplication::instance() != nullptr) {
        clicks = new HoldEndsOnClick(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(clicks);
    }
    const int generation = holdGeneration;
    QTimer::singleShot(HoldAfterDialogMs, QCoreApplication::instance(), [generation] {
        if (generation == holdGeneration) heldFor = nullptr;
    });
}

// The client area: the part of the window below the menu bar, where the
// controls sit and the canvas draws.
class Form::Client final : public QWidget {
public:
    explicit Client(Form* form) : QWidget(form), form_(form), canvas_(this, 96) {}
    QPainterCanvas& Canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        canvas_.Begin(&painter);
        RunHandler([this] { form_->FormDraw(canvas_); });
        canvas_.End();
    }

private:
    Form* form_;
    QPainterCanvas canvas_;
};

namespace {
Qt::WindowFlags FlagsFor(const Form* owner, Form::OwnerKind kind) {
    if (owner == nullptr || kind == Form::OwnerKind::Companion) return Qt::Window;
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}
}  // namespace

Form::Form(Form* owner, OwnerKind kind)
    : QWidget(kind == OwnerKind::Companion ? nullptr : owner, FlagsFor(owner, kind)), owner_(owner),
      kind_(kind), client_(new Client(this)) {
    if (owner) setAttribute(Qt::WA_QuitOnClose, false);
    if (owner && kind == OwnerKind::Companion) owner->companions_.emplace_back(this);
    SetColor(color_);
    SetFont(font_);
    client_->setGeometry(rect());
}

Form::~Form() {
    if (isVisible()) RememberPlace();
    // A companion has no Qt parent: its owner takes it along.
    for (const QPointer<Form>& companion : companions_) delete companion.data();
}

QWidget* Form::ClientArea() const {
    return client_;
}

int Form::ClientScreenTop() const {
    return client_->mapToGlobal(QPoint(0, 0)).y();
}

int Form::FrameTop() const {
    const int border = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    return std::max(frameGeometry().height() - height(),
                    style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border);
}

int Form::MenuHeight() const {
    if (!menu_) return 0;
    const int forWidth = menu_->Bar()->heightForWidth(width());
    return forWidth > 0 ? forWidth : menu_->Bar()->sizeHint().height();
}

void Form::LayOut() {
    const int menuHeight = MenuHeight();
    if (menu_) menu_->Bar()->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
}

void Form::ApplySize(int width, int height) {
    width = std::max(width, minSize_.width());
    height = std::max(height, minSize_.height());
    if (border_ == BorderStyle::Single)
        setFixedSize(width, height);
    else
        resize(width, height);
    LayOut();
}

void Form::SetWidth(int width) {
    ApplySize(width, height());
}
void Form::SetHeight(int height) {
    ApplySize(width(), height);
}

void Form::SetBounds(int left, int top, int width, int height) {
    move(left, top);
    ApplySize(width, height);
}

int Form::ClientWidth() const {
    return client_->width();
}
int Form::ClientHeight() const {
    return client_->height();
}
void Form::SetClientWidth(int width) {
    ApplySize(width, height());
}
void Form::SetClientHeight(int height) {
    ApplySize(width(), height + MenuHeight());
}

void Form::SetMinSize(int width, int height) {
    minSize_ = QSize(width, height);
    if (border_ == BorderStyle::Sizeable) setMinimumSize(width, height);
    if (this->width() < width || this->height() < height)
        ApplySize(std::max(this->width(), width), std::max(this->height(), height));
}

void Form::SetCaption(std::string_view caption) {
    setWindowTitle(detail::ToQt(caption));
}
std::string Form::Caption() const {
    return detail::FromQt(windowTitle());
}

void Form::SetColor(Color color) {
    color_ = color;
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, detail::ToQt(color));
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
    client_->update();
}

void Form::SetFont(const Font& font) {
    font_ = font;
    setFont(detail::ToQt(font));
    QPalette palette = this->palette();
    detail::SetTextColor(palette, detail::ToQt(font.color));
    setPalette(palette);
    SetColor(color_);  // the new palette must keep the window's colour
    client_->Canvas().font = font;
}

void Form::SetBorderStyle(BorderStyle style) {
    border_ = style;
    if (style == BorderStyle::Single) {
        // A window of fixed size has nothing to minimise or maximise: the
        // title bar keeps only its close box.
        const bool shown = isVisible();
        setWindowFlags((windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::CustomizeWindowHint |
                       Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        if (shown) show();
        setFixedSize(size());
    } else {
        setMinimumSize(minSize_);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void Form::SetIcon(Glyph glyph) {
    setWindowIcon(GlyphIcon(glyph));
}

MainMenu& Form::Menu() {
    if (!menu_) {
        menu_ = std::make_unique<MainMenu>(this);
        menu_->Bar()->show();
        // The client area keeps its height: the window grows by the bar.
        const int clientHeight = client_->height();
        ApplySize(width(), clientHeight + MenuHeight());
    }
    return *menu_;
}

void Form::BringToFront() {
    show();
    raise();
    activateWindow();
}

void Form::Repaint() {
    client_->repaint();
}
void Form::Invalidate() {
    client_->update();
}

bool Form::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !heldFor.isNull()) {
        if (heldFor != this) {
            // The window manager has passed the focus to another window
            // (openbox gives it to the main window when a dialog closes,
            // the more so once the main window was minimised or maximised):
            // the keys the user types next belong to the held window.
            if (QApplication::activeModalWidget() == nullptr)
                QTimer::singleShot(0, heldFor, [window = heldFor] {
                    if (!window.isNull() && window->isVisible() && !window->isMinimized())
                        window->activateWindow();
                });
            return QWidget::event(event);
        }
        // Back after the dialog, however often the window manager swings
        // the focus to and fro meanwhile: no new activation.
        if (QApplication::activeModalWidget() == nullptr) lastActive = this;
        return QWidget::event(event);
    }
    if (event->type() == QEvent::WindowActivate && lastActive != this) {
        lastActive = this;
        const bool handled = QWidget::event(event);
        detail::RunHandlerOf(this, [this] { FormActivate(); });
        return handled;
    }
    return QWidget::event(event);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
    detail::RunHandlerOf(this, [this] { FormResize(); });
}

void Form::KeepOnScreen() {
    // The title bar and frame: known once the window manager has framed the
    // window, estimated from the style before (whichever is larger).
    const int border = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int frameX = std::max(frameGeometry().width() - width(), border);
    const int frameY = FrameTop();
    const int left = std::max(0, std::min(x(), Screen::Width() - width() - frameX));
    const int top = std::max(0, std::min(y(), Screen::Height() - height() - frameY));
    if (left != x() || top != y()) move(left, top);
}

void Form::TakeRememberedPlace() {
    if (placeTaken_ || placeName_.empty()) return;
    placeTaken_ = true;
    const std::optional<std::string> place = Remembered("windows/" + placeName_);
    if (!place) return;
    int left = 0, top = 0, width = 0, height = 0;
    if (std::sscanf(place->c_str(), "%d %d %d %d", &left, &top, &width, &height) != 4) return;
    move(left, top);
    if (border_ == BorderStyle::Sizeable && width > 0 && height > 0) ApplySize(width, height);
}

void Form::RememberPlace() const {
    if (placeName_.empty() || !SettingsInUse() || isMinimized()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", x(), y(), width(), height());
    Remember("windows/" + placeName_, text);
}

void Form::showEvent(QShowEvent* event) {
    TakeRememberedPlace();
    KeepOnScreen();
    QWidget::showEvent(event);
    detail::RunHandlerOf(this, [this] { FormShow(); });
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    RememberPlace();
    // A window being minimised stays the last active one until its
    // minimising has been looked at (changeEvent).
    if (lastActive == this && !isMinimized()) lastActive = nullptr;
}

void Form::closeEvent(QCloseEvent* event) {
    bool allowed = true;
    if (!detail::RunHandlerOf(this, [&] { allowed = FormCloseQuery(); })) allowed = false;
    if (!allowed) {
        event->ignore();
        return;
    }
    detail::RunHandlerOf(this, [this] { FormClose(); });
    if (OnClose) detail::RunHandlerOf(this, OnClose);
    event->accept();
}

void Form::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool wasMinimised =
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0;
    if (!isMinimized()) {
        // Back from the taskbar: the companions minimised with it come back too.
        if (wasMinimised)
            for (const QPointer<Form>& companion : std::exchange(minimisedWithOwner_, {}))
                if (!companion.isNull()) companion->showNormal();
        return;
    }
    // The program minimised from its main window (its title bar or a
    // taskbar, whichever window was active): its companions go with it.
    for (const QPointer<Form>& companion : companions_)
        if (!companion.isNull() && companion->isVisible() && !companion->isMinimized()) {
            minimisedWithOwner_.push_back(companion);
            companion->showMinimized();
        }
    // A tool window minimised by its own title bar while its owner stays up
    // (openbox offers to minimise tool windows and then minimises the owner
    // with them): the tool window is closed instead, as by its close box,
    // and the owner stays on screen. Once the owner is minimised first, the
    // user minimised the program, and it stays so.
    Form* tool = nullptr;
    if (IsToolWindow() && kind_ == OwnerKind::Tool && lastActive == this && !owner_->isMinimized())
        tool = this;
    if (tool == nullptr) return;
    // Once the window manager's round of state changes is through.
    QTimer::singleShot(0, tool, [tool] {
        Form* owner = tool->owner_;
        if (!tool->isMinimized() && !owner->isMinimized()) return;  // done already
        if (tool->isMinimized()) {
            tool->setWindowState(tool->windowState() & ~Qt::WindowMinimized);
            tool->Close();
        }
        owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
        owner->BringToFront();
    });
}

void NameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("QVR2000"));
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace qvr::ui
