// The studies on one thread and on every core, side by side: the sensitivity study of the
// largest problem with every parameter of its 20 layers, and 10,000 reliability samples of Ex4.
#include "model/datafile.h"
#include "studies/study_reliability.h"
#include "studies/study_sensitivity.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

namespace {

using namespace qvr;

// A 12 m wall (NN 1000) in 20 layers of 0.6 m of a silty sand with a little
// cohesion, a surcharge behind it and every studied property non-zero in
// every layer: steps 1..12 excavate 0.6 m each on the left down to 7.2 m,
// an anchor at 1.2 m from step 3; steps 13..20 raise the surcharge.
std::unique_ptr<ProblemData> EveryParameterProblem() {
    auto p = StartupProblem();
    p->General.FileName = Text("EveryParameter.qvr");
    p->General.ProblemName = Text("every parameter of 20 layers");
    p->General.NN = MaxElements;
    p->General.NL = MaxLayers;
    p->General.NT = MaxStep;
    p->General.NP = 1;
    p->Profiles[1].EI = 125412.0;  // kNm2/m, an AZ 26-700
    for (int j = 0; j <= MaxLayers; ++j) p->Geometry.Z[j] = 0.6 * j;
    UpdateThickness(*p);
    UpdateLength(*p);
    // Wd, Ws, Zw, Cap, q, c, Ka, Kp, Kn, Dw
    constexpr double SiltySand[PropertyCount] = {17.5, 19.5, 9.0, 0.0, 2.0, 3.0, 0.30, 3.2, 0.5, 0.02};
    for (int side = 0; side < SideCount; ++side)
        for (int s = 0; s <= MaxStep; ++s)
            for (int j = 1; j <= MaxLayers; ++j) std::copy_n(SiltySand, PropertyCount, p->Layers[side][s][j]);
    for (int s = 1; s <= MaxStep; ++s) {
        for (int j = 1; j <= std::min(s, 12); ++j) {
            p->Value(Side::Left, s, j, property::Wd) = 0.0;
            ApplyExcavationRule(p->Layers[Index(Side::Left)][s][j]);
        }
        if (s > 12) p->Value(Side::Right, s, 1, property::q) = 2.0 + 2.5 * (s - 12);
    }
    for (int s = 0; s <= MaxStep; ++s) {
        for (int k = 0; k <= MaxPoint; ++k) p->Anchors[s][k] = AnchorEntry{0.0, 0.0, 1.0};
        if (s >= 3) p->Anchors[s][2] = AnchorEntry{0.0, 350.0, -0.015};
    }
    return p;
}

int Threads(const benchmark::State& state) {
    return state.range(0) > 0 ? static_cast<int>(state.range(0))
                              : static_cast<int>(std::thread::hardware_concurrency());
}

void BM_SensitivityEveryParameter(benchmark::State& state) {
    const auto problem = EveryParameterProblem();
    study::SensitivityOptions options;
    options.threads = Threads(state);
    std::size_t rows = 0;
    for (auto _ : state) {
        const study::SensitivityResult result = study::RunSensitivity(*problem, options);
        if (!result.base.outcome.stands) state.SkipWithError("the base case does not stand");
        rows = result.rows.size();
    }
    state.counters["threads"] = options.threads;
    state.counters["analyses"] = static_cast<double>(1 + 2 * rows);
}
// 1, 4, 8 threads and every core (0).
BENCHMARK(BM_SensitivityEveryParameter)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_ReliabilityEx4(benchmark::State& state) {
    auto problem = StartupProblem();
    if (!ReadProblemFile(std::string(QVR_SOURCE_DIR) + "/examples/Ex4.qvr", *problem).ok) {
        state.SkipWithError("examples/Ex4.qvr cannot be read");
        return;
    }
    study::ReliabilityOptions options;
    options.samples = 10000;
    options.seed = 1;
    options.variations = {{*study::ParseParameter("Kp"), 0.1},
                          {*study::ParseParameter("Ka"), 0.1},
                          {*study::ParseParameter("EI"), 0.05}};
    options.threads = Threads(state);
    study::ReliabilityCounts counts;
    for (auto _ : state) counts = study::RunReliability(*problem, options);
    state.counters["threads"] = options.threads;
    state.counters["Pf"] = study::EstimateFailure(counts, study::DoesNotStand).pf;
    state.counters["analyses_per_s"] = benchmark::Counter(static_cast<double>(options.samples),
                                                          benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReliabilityEx4)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
