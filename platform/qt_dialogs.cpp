// QtDialogs: QMessageBox, QFileDialog and QPrintDialog over the active window.
#include "platform/dialogs.h"

#include "platform/qt_convert.h"
#include "platform/qt_printer.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>

namespace qvr::ui {
namespace {

QMessageBox::Icon ToQt(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(QApplication::activeWindow(), detail::ToQt(request.title),
                       detail::ToQt(request.initialFolder));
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

MessageAnswer QtDialogs::MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons) {
    QMessageBox box(ToQt(kind), QGuiApplication::applicationDisplayName(), detail::ToQt(text),
                    buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    const int result = box.exec();
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return result == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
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
    QPrintDialog dialog(&qt->Device(), QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qvr::ui
