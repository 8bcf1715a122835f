// The start of the program's windows: the nine windows created once, in their
// fixed order, and entered in the window set.
#pragma once

#include "platform/services.h"
#include "windows/window_set.h"

namespace qvr::win {

// Creates the main window (which sets up the default new problem) and then the
// soil layers, profile catalogue, cross sections, anchors, axial forces,
// output tables, output graphs and manual windows, all hidden but the first;
// fills TheWindows() and returns it.
WindowSet& CreateWindows(ui::Services services);

// Deletes the windows of TheWindows() and empties it (for tests that create
// the windows more than once).
void DestroyWindows();

}  // namespace qvr::win
