// Shows the manual window at one page, for screenshots: manual_show PAGE.
// Runs until the window is closed (or for SECONDS when given).
#include "manual/manual_window.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QTimer>

#include <memory>
#include <string>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    qvr::ui::LoadProgramFonts();
    qvr::AppState state;
    qvr::ui::QtDialogs dialogs;
    qvr::ui::RecordingPrinter printer;  // the print button prints nowhere here
    std::unique_ptr<qvr::manual::TFormManual> form(
        qvr::ui::Form::Create<qvr::manual::TFormManual>(nullptr, state, dialogs, printer));
    form->Show();
    if (argc > 1) {
        form->ComboBoxPage->SetText(argv[1]);
        form->ComboBoxPageChange();
    }
    if (argc > 2) QTimer::singleShot(std::stoi(argv[2]) * 1000, &app, &QApplication::quit);
    return app.exec();
}
