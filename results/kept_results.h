// The results of every step of the desktop program's last computation, kept in memory.
#pragma once

#include "engine/computation_results.h"

namespace qvr {

// Fed by the main window's Compute (one of its observers) and read by the
// printed summary, the earth pressures and their window. Valid while the
// program's ResultsValid is set.
[[nodiscard]] ComputationResults& TheKeptResults();

}  // namespace qvr
