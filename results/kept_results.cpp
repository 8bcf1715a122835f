// The program's keeper of step results.
#include "results/kept_results.h"

namespace qvr {

ComputationResults& TheKeptResults() {
    static ComputationResults kept;
    return kept;
}

}  // namespace qvr
