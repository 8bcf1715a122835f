// The engine state of the desktop program, shared by its main window and its output windows.
#pragma once

#include "engine/state.h"
#include "results/output_datafile.h"

#include <string>

namespace qvr {

// The one engine state of the program: the main window computes on it, and
// its Results are the ResultsStore that the output windows and the printout
// read the output datafiles into. Nothing on the path of a computation
// reaches it; the engine works on whatever state it is given.
[[nodiscard]] EngineState& TheEngine();

// What the program's last computation made of the output datafile of each
// step, for the printout of its results.
[[nodiscard]] StepOutputs& TheStepOutputs();

// The folder the program writes its output datafiles into and reads them
// from: empty for the working folder, the folder the program was started in.
// The process never moves; a test points this at a scratch folder instead.
[[nodiscard]] std::string& TheOutputFolder();

}  // namespace qvr
