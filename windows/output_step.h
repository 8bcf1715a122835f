// The output windows' access to the output datafile of a loading step (ReadStepResults) and the step they
// show.
#pragma once

#include "model/problem.h"
#include "results/output_datafile.h"

namespace qvr::win {

// The step an output window shows for CurrentStep: there are results for
// steps 1..NT only, so a step 0 set by an input window shows step 1.
[[nodiscard]] int OutputStep(int currentStep, int lastStep);

}  // namespace qvr::win
