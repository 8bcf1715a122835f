// QVR2000: starts the application, creates its windows, opens the datafile of
// the command line and runs the event loop.
#include "app/command_line.h"
#include "app/create_windows.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/form.h"
#include "platform/qt_printer.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "windows/main_window.h"
#include "windows/program_state.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

}  // namespace

int main(int argc, char** argv) {
    using qvr::app::CommandLine;
    // --help and --version answer before the toolkit starts: they need no display.
    const CommandLine early = qvr::app::ParseCommandLine(Arguments(argc, argv));
    if (early.action == CommandLine::Action::Help || early.action == CommandLine::Action::Version) {
        std::fputs(
            (early.action == CommandLine::Action::Help ? qvr::app::HelpText() : qvr::app::VersionText())
                .c_str(),
            stdout);
        return 0;
    }
    QApplication app(argc, argv);  // takes the toolkit's own options out of argv
    const CommandLine line = qvr::app::ParseCommandLine(Arguments(argc, argv));
    if (line.action == CommandLine::Action::Wrong) {
        std::fprintf(stderr, "qvr2000: %s\n%s", line.message.c_str(), qvr::app::HelpText().c_str());
        return 2;
    }
    qvr::ui::NameApplication();
    qvr::ui::LoadProgramFonts();
    // The places of the windows and the folder last used, kept between runs.
    qvr::ui::UseSettingsFile(qvr::ui::UserSettingsPath());

    qvr::ui::QtDialogs qtDialogs;
    qvr::app::PresetOpenFile dialogs(qtDialogs);
    qvr::ui::SystemClock clock;
    qvr::ui::QtPrinter printer;
    const qvr::ui::Services services{dialogs, clock, printer};
    // The state the windows share, made here and outliving them.
    const auto program = std::make_unique<qvr::ProgramState>();
    try {
        qvr::win::WindowSet& windows = qvr::app::CreateWindows(services, *program);
        windows.Main->show();
        if (!line.file.empty()) qvr::app::OpenFromCommandLine(*windows.Main, dialogs, line.file);
    } catch (const std::exception& error) {
        // A window that cannot be created ends the program.
        QMessageBox::critical(nullptr, QStringLiteral("QVR2000"), QString::fromUtf8(error.what()));
        return 1;
    }
    const int status = QApplication::exec();
    qvr::app::DestroyWindows();
    return status;
}
