// Reading the output datafile of the step an output window shows.
#include "windows/output_step.h"

#include <algorithm>
#include <string>

namespace qvr::win {

int OutputStep(int currentStep, int lastStep) {
    return std::clamp(currentStep, 1, std::max(1, std::min(lastStep, MaxStep)));
}

bool ReadStepResults(const ProblemData& problem, int step, ResultsStore& results) {
    const DatafileName name = OutputDatafileName(problem.General.FileName.view(), step);
    const int elements = std::clamp(problem.General.NN, 0, MaxElements);
    return ReadOutputDatafile(std::string(name.view()), elements, results).ok;
}

}  // namespace qvr::win
