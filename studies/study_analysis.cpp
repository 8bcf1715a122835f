// One analysis of a study on a copy of the problem.
#include "studies/study_analysis.h"

#include <algorithm>
#include <cmath>

namespace qvr::study {

Outcome Analyse(Workspace& workspace, const ProblemData& problem, std::span<const Factor> factors) {
    const ComputationSummary summary =
        workspace.Compute(problem, [&](ProblemData& copy) { ApplyFactors(copy, factors); });
    return OutcomeOf(workspace.Copy(), summary);
}

Outcome OutcomeOf(const ProblemData& problem, const ComputationSummary& summary) {
    Outcome outcome;
    outcome.stands = summary.AllConverged(problem.General.NT);
    outcome.fault = summary.Outcome() == ComputationOutcome::Fault;
    if (!outcome.stands) return outcome;
    for (int s = 0; s <= problem.General.NT; ++s) {
        const StepSummary& step = summary.steps[s];
        if (step.maxM > outcome.maxM) {
            outcome.maxM = step.maxM;
            outcome.governingStep = s;
        }
        outcome.maxW = std::max(outcome.maxW, step.maxW);
        for (int j = 0; j <= problem.General.NL; ++j) {
            if (!step.hasAnchor[j]) continue;
            outcome.hasAnchor[j] = true;
            outcome.anchorForce[j] = std::max(outcome.anchorForce[j], std::fabs(step.anchorForce[j]));
            outcome.maxAnchorForce = std::max(outcome.maxAnchorForce, outcome.anchorForce[j]);
        }
    }
    return outcome;
}

}  // namespace qvr::study
