// The engine state of the desktop program, shared by its main window and its output windows.
#pragma once

#include "engine/state.h"

namespace qvr {

// The one engine state of the program: the main window computes on it, and
// its Results are the ResultsStore that the output windows and the printout
// read the output datafiles into. Nothing on the path of a computation
// reaches it; the engine works on whatever state it is given.
[[nodiscard]] EngineState& TheEngine();

}  // namespace qvr
