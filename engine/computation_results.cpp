// The keeper of every step's results and the computation of a problem in memory.
#include "engine/computation_results.h"

namespace qvr {

ComputationResults::ComputationResults() : steps_(MaxStep + 1) {
    for (int s = 0; s <= MaxStep; ++s) steps_[static_cast<std::size_t>(s)].step = s;
}

void ComputationResults::StepStarted(int step) {
    if (step != 0) return;
    for (bool& kept : kept_) kept = false;
    summary = ComputationSummary{};
}

void ComputationResults::StepResultsReady(int step, const StepResults& results) {
    if (step < 0 || step > MaxStep) return;
    steps_[static_cast<std::size_t>(step)] = results;
    kept_[step] = true;
}

bool ComputationResults::Has(int step) const {
    return step >= 0 && step <= MaxStep && kept_[step];
}

const StepResults& ComputationResults::Step(int step) const {
    static const StepResults none{};
    if (step < 0 || step > MaxStep) return none;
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
