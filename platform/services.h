// The services a window needs from outside itself (dialogs, clock, printer),
// handed to the windows at start-up; and the scripted set for tests.
#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

namespace qvr::ui {

struct Services {
    Dialogs& dialogs;
    Clock& clock;
    Printer& printer;
};

// Scripted dialogs, a scripted clock and a recording printer, ready to hand
// to windows under test: `ScriptedServices fake; TFormQVR w(fake.services());`.
struct ScriptedServices {
    ScriptedDialogs dialogs;
    ScriptedClock clock;
    RecordingPrinter printer;
    [[nodiscard]] Services services() { return Services{dialogs, clock, printer}; }
};

}  // namespace qvr::ui
