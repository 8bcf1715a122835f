// The output windows' access to the output datafile of a loading step.
#pragma once

#include "engine/results.h"
#include "model/problem.h"

namespace qvr::win {

// The step an output window shows for CurrentStep: there are results for
// steps 1..NT only, so a step 0 set by an input window shows step 1.
[[nodiscard]] int OutputStep(int currentStep, int lastStep);

// Reads the output datafile of step into results; false when it could not
// be read (results unchanged).
[[nodiscard]] bool ReadStepResults(const ProblemData& problem, int step, ResultsStore& results);

}  // namespace qvr::win
