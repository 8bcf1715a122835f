// A converged step is a wall in equilibrium: walls at and near their shortest length, where the
// branches of the springs can make a mechanism, fault rather than report one as converged.
#include "engine/beam.h"
#include "engine/compute.h"
#include "model/edits.h"
#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qvr {
namespace {

using test::DataFile;
using test::ExampleFile;
using test::FreshEngine;

// Checks the balance of every converged step as it is handed on, before its
// shifts move, with the branches it converged on.
class BalanceWatch : public ComputationObserver {
public:
    BalanceWatch(const ProblemData& problem, const EngineState& engine)
        : problem_(problem), engine_(engine) {}
    void StepResultsReady(int step, const StepResults& /*results*/) override {
        if (step == 0) return;
        const EquilibriumCheck check = CheckEquilibrium(problem_, engine_, step);
        largest = std::max(largest, check.Relative());
        if (!check.Balanced()) ++unbalanced;
        for (int i = 0; i <= problem_.General.NN; ++i) finite = finite && std::isfinite(engine_.Results.w[i]);
    }
    double largest = 0;
    int unbalanced = 0;
    bool finite = true;

private:
    const ProblemData& problem_;
    const EngineState& engine_;
};

void SetLength(ProblemData& problem, double length) {
    ASSERT_TRUE(EditWallLength(problem, length).stored) << length;
}

// The same value of a soil property in every layer with soil (Wd above the
// threshold of excavation) on both sides in every step.
void SetSoilProperty(ProblemData& problem, int p, double value) {
    for (auto& side : problem.Layers)
        for (int step = 0; step <= problem.General.NT; ++step)
            for (int j = 1; j <= problem.General.NL; ++j)
                if (side[step][j][property::Wd] >= ExcavationThreshold) side[step][j][p] = value;
}

struct Wall {
    const char* file;
    bool example;
    double length;  // m
};

// The lengths at which the iteration once settled on a mechanism and
// reported it converged, with displacements of 1e20 m: Ex1 at its shortest
// wall as then given and 14 mm longer, and a cantilever dug 3 m into dry
// sand (Ka 0.333, Kp 3.0) 1.4 mm below its limit of 5.9424 m.
class MechanismLength : public ::testing::TestWithParam<Wall> {};

TEST_P(MechanismLength, FaultsOrConvergesInBalance) {
    const Wall wall = GetParam();
    auto problem = wall.example ? ExampleFile(wall.file) : DataFile(wall.file);
    SetLength(*problem, wall.length);
    auto engine = FreshEngine();
    BalanceWatch watch(*problem, *engine);
    const ComputationSummary s = RunComputation(*problem, *engine, watch);
    EXPECT_EQ(watch.unbalanced, 0);
    EXPECT_TRUE(watch.finite);
    constexpr double Metres = 100.0;  // far above any displacement of a wall that stands
    for (int step = 0; step <= problem->General.NT; ++step)
        if (s.steps[step].converged) {
            EXPECT_LT(s.steps[step].maxW, Metres) << step;
        }
    if (!s.Completed()) {
        EXPECT_EQ(s.fault, FloatingPointFault::DivisionByZero);
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, MechanismLength,
                         ::testing::Values(Wall{"Ex1.qvr", true, 5.267}, Wall{"Ex1.qvr", true, 5.281},
                                           Wall{"Cantilever.qvr", false, 5.941}));

TEST(MechanismLength, TheCantileverBelowItsLimitFaults) {
    auto problem = DataFile("Cantilever.qvr");
    SetLength(*problem, 5.941);
    auto engine = FreshEngine();
    ComputationObserver quiet;
    const ComputationSummary s = RunComputation(*problem, *engine, quiet);
    EXPECT_FALSE(s.Completed());
    EXPECT_EQ(s.faultStep, 1);
}

// An anchored wall (anchor at 1 m, water at 2.5 m, dug 6 m, Ka 0.307,
// Kp 3.255) whose springs and anchor can carry their loads down to 8.447 m.
// Short of it a pass of the iteration meets a mechanism in its branch
// assignment; the step stands all the same, whatever Kn, the springs'
// stroke or the anchor's stroke, which move no collapse load. Below the
// limit no state balances the loads.
struct AnchoredVariant {
    const char* name;
    void (*change)(ProblemData&);
};
const AnchoredVariant AnchoredVariants[] = {
    {"AsGiven", [](ProblemData&) {}},
    {"AtRestTwo", [](ProblemData& p) { SetSoilProperty(p, property::Kn, 2.0); }},
    {"SpringStroke20mm", [](ProblemData& p) { SetSoilProperty(p, property::Dw, 0.02); }},
    {"AnchorStroke10mm", [](ProblemData& p) { p.Anchors[1][1].Dw = -0.01; }},
};
class AnchoredWallNearItsLimit : public ::testing::TestWithParam<AnchoredVariant> {};

TEST_P(AnchoredWallNearItsLimit, StandsAt8455AndNotBelowTheLimit) {
    for (const double length : {8.455, 8.440}) {
        auto problem = DataFile("AnchoredWall.qvr");
        GetParam().change(*problem);
        SetLength(*problem, length);
        auto engine = FreshEngine();
        BalanceWatch watch(*problem, *engine);
        const ComputationSummary s = RunComputation(*problem, *engine, watch);
        EXPECT_EQ(watch.unbalanced, 0) << length;
        EXPECT_TRUE(watch.finite) << length;
        if (length > 8.447) {
            EXPECT_TRUE(s.AllConverged(problem->General.NT)) << length;
            EXPECT_LT(s.steps[1].maxW, 5.0) << length;  // m
            EXPECT_LT(watch.largest, 1e-3 * EquilibriumTolerance);
        } else {
            EXPECT_FALSE(s.Completed()) << length;
            EXPECT_EQ(s.fault, FloatingPointFault::DivisionByZero);
            EXPECT_EQ(s.faultStep, 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, AnchoredWallNearItsLimit, ::testing::ValuesIn(AnchoredVariants),
                         [](const auto& info) { return std::string(info.param.name); });

// A 1 mm scan across the shortest wall of each file: every step that
// converges balances its forces to far better than the tolerance.
struct Scan {
    const char* file;
    bool example;
    double shortest;  // m
};
class ScanAcrossTheShortestWall : public ::testing::TestWithParam<Scan> {};

TEST_P(ScanAcrossTheShortestWall, EveryConvergedStepIsInBalance) {
    const Scan scan = GetParam();
    const auto original = scan.example ? ExampleFile(scan.file) : DataFile(scan.file);
    auto problem = std::make_unique<ProblemData>();
    auto engine = FreshEngine();
    constexpr int HalfWidth = 50;  // mm either side, every millimetre
    double largest = 0;
    int converged = 0;
    for (int k = -HalfWidth; k <= HalfWidth; ++k) {
        *problem = *original;
        SetLength(*problem, std::round((scan.shortest + k * 0.001) * 1000.0) / 1000.0);
        BalanceWatch watch(*problem, *engine);
        const ComputationSummary s = RunComputation(*problem, *engine, watch);
        EXPECT_EQ(watch.unbalanced, 0) << k;
        EXPECT_TRUE(watch.finite) << k;
        largest = std::max(largest, watch.largest);
        converged += s.AllConverged(problem->General.NT) ? 1 : 0;
    }
    EXPECT_GT(converged, 0);
    // Rounding alone: orders of magnitude below what is accepted.
    EXPECT_LT(largest, 1e-3 * EquilibriumTolerance) << scan.file;
}

INSTANTIATE_TEST_SUITE_P(Files, ScanAcrossTheShortestWall,
                         ::testing::Values(Scan{"Ex1.qvr", true, 5.289}, Scan{"Test3.qvr", true, 6.886},
                                           Scan{"Cantilever.qvr", false, 5.943},
                                           Scan{"AnchoredWall.qvr", false, 8.448}));

}  // namespace
}  // namespace qvr
