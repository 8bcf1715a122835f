// The step an output window shows.
#include "windows/output_step.h"

#include <algorithm>

namespace qvr::win {

int OutputStep(int currentStep, int lastStep) {
    return std::clamp(currentStep, 1, std::max(1, std::min(lastStep, MaxStep)));
}

}  // namespace qvr::win
