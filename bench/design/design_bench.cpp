// The verification of every design approach: Ex2-design and the largest problem with design data, on one
// thread and on 15. The counter analyses is how many computations the engine made, every length of the
// shortest-wall searches included; searches how many searches ran (combinations with equal factored
// problems share one).
#include "bench/engine/largest_problem.h"
#include "design/verification.h"
#include "model/datafile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace qvr;

// The largest problem with the strengths of its sand (phi' 30 degrees,
// delta 2/3 phi' on both sides), the design data of its two anchors and the
// over-dig.
std::unique_ptr<ProblemData> LargestDesignProblem() {
    auto p = bench::LargestProblem();
    DesignData& d = p->Design;
    d.Given = true;
    for (int j = 1; j <= MaxLayers; ++j) d.Layers[j] = LayerStrength{true, 30.0, 2.0 / 3.0, 2.0 / 3.0, false};
    for (const int k : {2, 6}) d.Anchors[k] = AnchorDesign{true, 2.0, 10.0, 1500.0};
    return p;
}

std::unique_ptr<ProblemData> Ex2Design() {
    auto p = StartupProblem();
    if (!ReadProblemFile(std::string(QVR_SOURCE_DIR) + "/docs/design/Ex2-design.qvr", *p).ok) return nullptr;
    return p;
}

void RunVerify(benchmark::State& state, const ProblemData* problem) {
    if (problem == nullptr) {
        state.SkipWithError("the problem cannot be read");
        return;
    }
    const int threads = static_cast<int>(state.range(0));
    design::VerificationReport report;
    for (auto _ : state) {
        report = design::Verify(*problem, DesignApproach::All, threads);
        benchmark::DoNotOptimize(report.analyses);
    }
    state.counters["analyses"] = report.analyses;
    state.counters["searches"] = report.searches;
}

void BM_VerifyEx2(benchmark::State& state) {
    const auto p = Ex2Design();
    RunVerify(state, p.get());
}
BENCHMARK(BM_VerifyEx2)
    ->Arg(1)
    ->Arg(3)
    ->Arg(6)
    ->Arg(9)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_VerifyLargest(benchmark::State& state) {
    const auto p = LargestDesignProblem();
    RunVerify(state, p.get());
}
BENCHMARK(BM_VerifyLargest)
    ->Arg(1)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
