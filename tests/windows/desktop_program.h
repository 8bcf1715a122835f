// The program's windows with the real dialogs, for the tests that run on an
// X server under a window manager; output datafiles in a temporary folder.
#pragma once

#include "app/create_windows.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "tests/windows/test_program.h"
#include "windows/main_window.h"
#include "windows/window_set.h"

#include <QTemporaryDir>

namespace qvr::test {

struct DesktopProgram {
    DesktopProgram() {
        TestProgram().outputFolder = folder.path().toStdString();
        app::CreateWindows(ui::Services{dialogs, clock, printer}, TestProgram());
        main = win::TheWindows().Main;
    }
    ~DesktopProgram() {
        main->ForgetHistory();
        app::DestroyWindows();
        TestProgram().outputFolder.clear();
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    QTemporaryDir folder;
    ui::QtDialogs dialogs;
    ui::ScriptedClock clock;
    ui::RecordingPrinter printer;
    win::TFormQVR* main = nullptr;
};

}  // namespace qvr::test
