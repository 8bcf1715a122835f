// The keeper of every step's results and the computation of a problem in memory.
#include "engine/computation_results.h"

#include <algorithm>

namespace qvr {

ComputationResults::ComputationResults(int lastStep)
    : steps_(static_cast<std::size_t>(std::clamp(lastStep, 0, MaxStep)) + 1) {
    for (std::size_t s = 0; s < steps_.size(); ++s) steps_[s].step = static_cast<int>(s);
}

void ComputationResults::StepStarted(int step) {
    if (step != 0) return;
    for (bool& kept : kept_) kept = false;
    summary = ComputationSummary{};
}

void ComputationResults::StepResultsReady(int step, const StepResults& results) {
    if (step < 0 || step >= static_cast<int>(steps_.size())) return;
    steps_[static_cast<std::size_t>(step)] = results;
    kept_[step] = true;
}

bool ComputationResults::Has(int step) const {
    return step >= 0 && step < static_cast<int>(steps_.size()) && kept_[step];
}

const StepResults& ComputationResults::Step(int step) const {
    static const StepResults none{};
    if (step < 0 || step >= static_cast<int>(steps_.size())) return none;
    return steps_[static_cast<std::size_t>(step)];
}

ComputationResults ComputeProblem(const ProblemData& problem) {
    const auto work = std::make_unique<ProblemData>(problem);
    const auto engine = std::make_unique<EngineState>();
    ComputationResults results;
    (void)ComputeProblem(*work, *engine, results);
    return results;
}

const ComputationSummary& ComputeProblem(ProblemData& work, EngineState& engine, ComputationResults& results,
                                         ComputationObserver* observer) {
    ObserverList observers{&results, observer};
    results.summary = RunComputation(work, engine, observers);
    return results.summary;
}

}  // namespace qvr
