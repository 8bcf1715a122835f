// The summary of the results on its own page, first in the results: a row
// per loading step, the envelope diagrams of all steps and, when asked, the
// shortest wall that stands.
#pragma once

#include "engine/compute.h"
#include "print/print_context.h"

#include <string>

namespace qvr::print {

inline constexpr std::string_view SummaryTitle = "Summary of Results";

// Starts a page of its own and returns a y that makes the next report start
// the page after it. Reads context.kept; without it, says there are no
// results.
// A computation stopped by a floating-point fault prints, on the summary
// and in place of each results section, this line instead of figures.
int PrintSummary(PrintContext& context, int y, bool minimumLength);

// The factor on Kp at which a step stops standing: Kp of every layer on
// both sides divided by it (raised to Ka at least, Kn kept within Ka..Kp)
// in a copy of the problem computed up to that step. Bracketed by growing
// the factor from 1 (1.25, 1.5, 2, 3, 5, 8, ... up to MaxPassiveFactor),
// then bisected to PassiveFactorTolerance, as the shortest-wall search
// bisects on length; the factor given is the largest tried that stands.
// None when the step does not stand as it is.
inline constexpr double MaxPassiveFactor = 100;
inline constexpr double PassiveFactorTolerance = 0.005;
struct PassiveFactor {
    bool found = false;   // the step stands at factor 1
    bool bounded = true;  // it stops standing below MaxPassiveFactor
    double factor = 0;
    int computations = 0;
};
[[nodiscard]] PassiveFactor FindPassiveFactor(const ProblemData& problem, int step);

// "No results: " with the fault and where it struck ("in loading step 2").
[[nodiscard]] std::string FaultLine(const ComputationSummary& summary);

}  // namespace qvr::print
