// The whole computation of the largest problem (NN 1000, NL 20, NT 20), and one SolveSystem of its 2002
// unknowns beside LAPACK's banded solver dgbsv on the same system.
#include "bench/engine/largest_problem.h"
#include "engine/anchors.h"
#include "engine/beam.h"
#include "engine/compute.h"
#include "engine/soil.h"
#include "engine/state.h"
#include "tests/engine/example_problems.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#ifdef QVR_WITH_LAPACK
extern "C" void dgbsv_(const int* n, const int* kl, const int* ku, const int* nrhs, double* ab,
                       const int* ldab, int* ipiv, double* b, const int* ldb, int* info);
#endif

namespace {

using namespace qvr;
using qvr::bench::LargestProblem;

// Solutions, and loading steps whose last solution had plastic springs.
struct PlasticCount : ComputationObserver {
    void PlasticSpringsCounted(int count) override {
        ++solutions;
        last = count;
    }
    void StepConverged(int step) override {
        if (step > 0 && last > 0) ++plasticSteps;
    }
    int solutions = 0, plasticSteps = 0, last = 0;
};

void BM_LargestComputation(benchmark::State& state) {
    const auto original = LargestProblem();
    auto problem = std::make_unique<ProblemData>(*original);
    auto engine = std::make_unique<EngineState>();
    PlasticCount counts;
    for (auto _ : state) {
        counts = PlasticCount{};
        const ComputationSummary s = RunComputation(*problem, *engine, counts);
        if (!s.AllConverged(MaxStep)) state.SkipWithError("the largest problem did not converge");
        benchmark::DoNotOptimize(engine->Results.M[0]);
    }
    state.counters["solutions"] = counts.solutions;
    state.counters["plastic_steps"] = counts.plasticSteps;
}
BENCHMARK(BM_LargestComputation)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Test 3 as built (Ka 0.3333) cut to a length in mm: 6880 does not stand
// (the step proves it), 6900 stands just above its limit with the soil
// above the anchor passive, 6950 stands easily. A wall near or below its
// limit should cost a small multiple of one that stands easily.
void BM_Test3AtLength(benchmark::State& state) {
    const auto problem = examples::Test3(static_cast<double>(state.range(0)) / 1000.0);
    auto copy = std::make_unique<ProblemData>(*problem);
    auto engine = std::make_unique<EngineState>();
    ComputationSummary s;
    for (auto _ : state) {
        *copy = *problem;
        ComputationObserver quiet;
        s = RunComputation(*copy, *engine, quiet);
        benchmark::DoNotOptimize(engine->Results.M[0]);
    }
    state.counters["stands"] = s.AllConverged(problem->General.NT) ? 1 : 0;
    state.counters["passes"] = s.steps[1].passes;
}
BENCHMARK(BM_Test3AtLength)->Arg(6880)->Arg(6900)->Arg(6950)->Unit(benchmark::kMicrosecond);

// The beam system of the last step of the largest problem at its solution,
// as the solver meets it in the last pass.
struct LargestSystem {
    LargestSystem() {
        auto problem = LargestProblem();
        auto engine = std::make_unique<EngineState>();
        ComputationObserver quiet;
        (void)RunComputation(*problem, *engine, quiet);
        EvaluateAnchors(*problem, *engine, MaxStep);
        for (int e = 0; e < MaxElements; ++e) (void)EvaluateSprings(*problem, *engine, e, MaxStep);
        (void)AssembleSystem(*problem, *engine, MaxStep);
        pristine = std::make_unique<BlockSystem>(engine->System);
    }
    std::unique_ptr<BlockSystem> pristine;
};

const LargestSystem& TheLargestSystem() {
    static const LargestSystem system;
    return system;
}

using Clock = std::chrono::steady_clock;

void BM_SolveSystem(benchmark::State& state) {
    const LargestSystem& source = TheLargestSystem();
    auto system = std::make_unique<BlockSystem>(*source.pristine);
    for (auto _ : state) {
        *system = *source.pristine;
        const auto start = Clock::now();
        const FloatingPointFault fault = SolveSystem(*system, MaxElements);
        const auto end = Clock::now();
        if (fault != FloatingPointFault::None) state.SkipWithError("zero pivot");
        benchmark::DoNotOptimize(system->Rows[0].b[1]);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_SolveSystem)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

// The floor of SolveSystem: its two chains of dependent operations alone.
// Upwards, the diagonal block of row r-1 needs both pivots of row r (three
// divisions in a row), so the elimination cannot go faster than this chain
// however its other work is scheduled; downwards, each node's (M, w) needs
// the one below. The benchmark runs exactly those operations, in the
// solver's order, on the same system, and drops everything else: the
// right-hand side of the elimination and every store. SolveSystem's time over
// the sum of the two is how close it runs to what the arithmetic allows.
void BM_EliminationChain(benchmark::State& state) {
    const BlockSystem& system = *TheLargestSystem().pristine;
    const BlockRow* rows = system.Rows;
    for (auto _ : state) {
        const auto start = Clock::now();
        double D00 = rows[MaxElements].D[0][0], D01 = rows[MaxElements].D[0][1];
        double D10 = rows[MaxElements].D[1][0], D11 = rows[MaxElements].D[1][1];
        for (int r = MaxElements; r > 0; --r) {
            const BlockRow& row = rows[r];
            const double d01 = D01 / D00;
            double l00 = row.L[0][0] / D00, l01 = row.L[0][1] / D00;
            const double p2 = D11 - D10 * d01;
            const double l10 = (row.L[1][0] - D10 * l00) / p2, l11 = (row.L[1][1] - D10 * l01) / p2;
            l00 -= d01 * l10;
            l01 -= d01 * l11;
            const BlockRow& up = rows[r - 1];
            D00 = up.D[0][0] - (up.U[0][0] * l00 + up.U[0][1] * l10);
            D01 = up.D[0][1] - (up.U[0][0] * l01 + up.U[0][1] * l11);
            D10 = up.D[1][0] - (up.U[1][0] * l00 + up.U[1][1] * l10);
            D11 = up.D[1][1] - (up.U[1][0] * l01 + up.U[1][1] * l11);
        }
        benchmark::DoNotOptimize(D00 + D01 + D10 + D11);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_EliminationChain)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_SubstitutionChain(benchmark::State& state) {
    auto system = std::make_unique<BlockSystem>(*TheLargestSystem().pristine);
    (void)SolveSystem(*system, MaxElements);  // rows as the substitution meets them
    const BlockRow* rows = system->Rows;
    for (auto _ : state) {
        const auto start = Clock::now();
        double m = rows[0].b[0], w = rows[0].b[1];
        for (int r = 1; r <= MaxElements; ++r) {
            const BlockRow& row = rows[r];
            const double mr = row.b[0] - (row.L[0][0] * m + row.L[0][1] * w);
            w = row.b[1] - (row.L[1][0] * m + row.L[1][1] * w);
            m = mr;
        }
        benchmark::DoNotOptimize(m + w);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_SubstitutionChain)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

#ifdef QVR_WITH_LAPACK
// The same 2002 equations in LAPACK's band storage: unknowns (M0, w0, M1, ...),
// equations (equilibrium, curvature) of each node; kl = ku = 3.
struct BandSystem {
    static constexpr int n = 2 * (MaxElements + 1);
    static constexpr int kl = 3, ku = 3, ldab = 2 * kl + ku + 1;
    std::vector<double> ab = std::vector<double>(static_cast<std::size_t>(ldab) * n, 0.0);
    std::vector<double> b = std::vector<double>(n, 0.0);
    void Set(int row, int column, double value) {
        ab[static_cast<std::size_t>(column) * ldab + (kl + ku + row - column)] = value;
    }
    explicit BandSystem(const BlockSystem& system) {
        for (int r = 0; r <= MaxElements; ++r) {
            const BlockRow& row = system.Rows[r];
            for (int a = 0; a < 2; ++a) {
                for (int c = 0; c < 2; ++c) {
                    Set(2 * r + a, 2 * r + c, row.D[a][c]);
                    if (r > 0) Set(2 * r + a, 2 * (r - 1) + c, row.L[a][c]);
                    if (r < MaxElements) Set(2 * r + a, 2 * (r + 1) + c, row.U[a][c]);
                }
                b[2 * r + a] = row.b[a];
            }
        }
    }
};

void BM_Dgbsv(benchmark::State& state) {
    const LargestSystem& source = TheLargestSystem();
    const BandSystem pristine(*source.pristine);
    BandSystem work(*source.pristine);
    std::vector<int> pivots(BandSystem::n);
    const int n = BandSystem::n, kl = BandSystem::kl, ku = BandSystem::ku, nrhs = 1, ldab = BandSystem::ldab;
    int info = 0;
    for (auto _ : state) {
        work.ab = pristine.ab;
        work.b = pristine.b;
        const auto start = Clock::now();
        dgbsv_(&n, &kl, &ku, &nrhs, work.ab.data(), &ldab, pivots.data(), work.b.data(), &n, &info);
        const auto end = Clock::now();
        if (info != 0) state.SkipWithError("dgbsv failed");
        benchmark::DoNotOptimize(work.b[1]);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // Both solvers give the same displacements.
    auto ours = std::make_unique<BlockSystem>(*source.pristine);
    (void)SolveSystem(*ours, MaxElements);
    double largest = 0.0, difference = 0.0;
    for (int r = 0; r <= MaxElements; ++r) {
        largest = std::max(largest, std::fabs(ours->Rows[r].b[1]));
        difference = std::max(difference, std::fabs(ours->Rows[r].b[1] - work.b[2 * r + 1]));
    }
    if (difference > 1e-9 * largest) state.SkipWithError("dgbsv and SolveSystem disagree");
}
BENCHMARK(BM_Dgbsv)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
#endif

}  // namespace
