// Force reference and arrow lengths of the cross-section drawings.
#include "results/cross_sections.h"

#include <algorithm>
#include <cmath>

namespace qvr {

int ForceReference(const ProblemData& problem) {
    const int steps = std::clamp(problem.General.NT, 0, MaxStep);
    const int points = std::clamp(problem.General.NL, 0, MaxPoint);
    double largest = 0;
    for (int s = 0; s <= steps; ++s) {
        largest = std::max({largest, std::fabs(problem.Axial[s].NA), std::fabs(problem.Axial[s].NB)});
        for (int j = 0; j <= points; ++j) largest = std::max(largest, std::fabs(problem.Anchors[s][j].Fx));
    }
    // Past the range of int the arrows are a few pixels long whatever the
    // exact reference, so the cap changes nothing visible.
    return static_cast<int>(std::min(largest, 2.0e9));
}

int ForceArrowLength(double force, int longest, int reference) {
    if (reference == 0) return force < 0 ? -ShortForceArrow : ShortForceArrow;
    return static_cast<int>(std::trunc(force * longest / reference));
}

}  // namespace qvr
