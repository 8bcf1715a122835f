// QtDialogs: QMessageBox, QFileDialog and QPrintDialog over the active window.
#include "platform/dialogs.h"

#include "platform/handler_window.h"
#include "platform/qt_convert.h"
#include "platform/qt_printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace qvr::ui {
namespace {

constexpr int DiscardCode = 2;  // QDialog's result for Discard (Accepted is 1, Rejected 0)

QStyle::StandardPixmap ToQt(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QStyle::SP_MessageBoxInformation;
    case MessageKind::Warning:
        return QStyle::SP_MessageBoxWarning;
    case MessageKind::Error:
        return QStyle::SP_MessageBoxCritical;
    case MessageKind::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    }
    return QStyle::SP_MessageBoxInformation;
}

// The window a dialog belongs to: the one whose handler opens it, else the
// active one.
QWidget* DialogParent() {
    QWidget* handler = detail::HandlerWindow();
    return handler != nullptr ? handler : QApplication::activeWindow();
}

// Keeps the window the user was working in, and makes it active again when
// the dialog has closed: some window managers (openbox) hand the focus to
// the main window instead, and the next keys would go there. The window's
// own focus widget (the cell being edited) gets the focus back with it.
class KeepActiveWindow {
public:
    KeepActiveWindow() : window_(QApplication::activeWindow()) { detail::HoldActivation(window_); }
    ~KeepActiveWindow() {
        if (window_.isNull() || !window_->isVisible() || window_->isMinimized()) {
            detail::HoldActivation(nullptr);
            return;
        }
        window_->activateWindow();
        detail::EndActivationHold();
    }
    KeepActiveWindow(const KeepActiveWindow&) = delete;
    KeepActiveWindow& operator=(const KeepActiveWindow&) = delete;

private:
    QPointer<QWidget> window_;
};

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    const KeepActiveWindow keep;
    QFileDialog dialog(DialogParent(), detail::ToQt(request.title), detail::ToQt(request.initialFolder));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString filters = detail::ToQt(QtFileFilter(request.filter));
    if (!filters.isEmpty()) dialog.setNameFilters(filters.split(QLatin1Char('\n')));
    dialog.setDefaultSuffix(detail::ToQt(request.defaultExtension));
    if (!request.fileName.empty()) dialog.selectFile(detail::ToQt(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return WithDefaultExtension(detail::FromQt(dialog.selectedFiles().front()), request.defaultExtension);
}

}  // namespace

std::unique_ptr<QDialog> QtDialogs::MakeMessageBox(std::string_view text, MessageKind kind,
                                                   MessageButtons buttons, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(QCoreApplication::applicationName());
    auto* icon = new QLabel(dialog.get());
    const int iconSize = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog.get());
    icon->setPixmap(
        dialog->style()->standardIcon(ToQt(kind), nullptr, dialog.get()).pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(dialog.get());
    label->setObjectName(QStringLiteral("qvrMessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setText(detail::ToQt(text));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The texts are laid out by the program, line by line; only a line wider
    // than the screen is wrapped.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().width() - 80 : 1200;
    label->setWordWrap(label->sizeHint().width() > room);
    if (label->wordWrap()) label->setMinimumWidth(room);
    QDialogButtonBox::StandardButtons standard = QDialogButtonBox::Ok;
    if (buttons == MessageButtons::OkCancel) standard = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (buttons == MessageButtons::SaveDiscardCancel)
        standard = QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel;
    auto* box = new QDialogButtonBox(standard, dialog.get());
    QObject::connect(box, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    // Discard is neither: it ends the dialog with a code of its own.
    QObject::connect(box, &QDialogButtonBox::clicked, dialog.get(),
                     [box, d = dialog.get()](QAbstractButton* b) {
                         if (box->standardButton(b) == QDialogButtonBox::Discard) d->done(DiscardCode);
                     });
    QPushButton* preferred = box->button(buttons == MessageButtons::SaveDiscardCancel ? QDialogButtonBox::Save
                                                                                      : QDialogButtonBox::Ok);
    preferred->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(10);
    row->addWidget(label, 1);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addLayout(row);
    layout->addWidget(box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return dialog;
}

MessageAnswer QtDialogs::MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons) {
    const KeepActiveWindow keep;
    const std::unique_ptr<QDialog> box = MakeMessageBox(text, kind, buttons, DialogParent());
    const int result = box->exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        return result == QDialog::Accepted ? MessageAnswer::Ok : MessageAnswer::Cancel;
    case MessageButtons::SaveDiscardCancel:
        if (result == DiscardCode) return MessageAnswer::Discard;
        return result == QDialog::Accepted ? MessageAnswer::Save : MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptSave);
}

bool QtDialogs::PrintSetup(Printer& printer) {
    auto* qt = dynamic_cast<QtPrinter*>(&printer);
    if (qt == nullptr) return true;  // nothing to choose for a printer that is no device
    qt->ProposeJobFile();
    const KeepActiveWindow keep;
    QPrintDialog dialog(&qt->Device(), DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qvr::ui
