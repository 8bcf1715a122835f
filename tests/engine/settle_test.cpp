// A step the plain iteration cannot settle: the minimum of its energy is found, or a mechanism proved, in a
// few solutions; near the shortest wall every longer wall stands and its figures move continuously.
#include "engine/compute.h"
#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace qvr {
namespace {

using test::ExampleFile;
using test::FreshEngine;

void SetLength(ProblemData& problem, double length) {
    problem.Geometry.Z[problem.General.NL] = length;
    UpdateThickness(problem);
    UpdateLength(problem);
}

// Kp of every layer with soil, on both sides in every step, times factor.
void ScaleKp(ProblemData& problem, double factor) {
    for (auto& side : problem.Layers)
        for (int step = 0; step <= problem.General.NT; ++step)
            for (int j = 1; j <= problem.General.NL; ++j)
                if (side[step][j][property::Wd] >= ExcavationThreshold) side[step][j][property::Kp] *= factor;
}

struct Figures {
    ComputationSummary summary;
    bool stands = false;
    double maxW = 0, maxM = 0, anchor = 0;  // of step 1
    int passes = 0;                         // of step 1
};

class Settling : public ::testing::Test {
protected:
    Figures Compute(const ProblemData& base, double length, double kpFactor) {
        *problem = base;
        SetLength(*problem, length);
        ScaleKp(*problem, kpFactor);
        ComputationObserver quiet;
        Figures f;
        f.summary = RunComputation(*problem, *engine, quiet);
        f.stands = f.summary.AllConverged(problem->General.NT);
        const StepSummary& s = f.summary.steps[1];
        f.maxW = s.maxW;
        f.maxM = s.maxM;
        f.anchor = s.anchorForce[1];
        f.passes = s.passes;
        return f;
    }
    std::unique_ptr<ProblemData> problem = std::make_unique<ProblemData>();
    std::unique_ptr<EngineState> engine = FreshEngine();
};

double Change(double a, double b) {
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

// Test 3 and its copy with Kp / 1.4, on a grid through their shortest walls
// (6.885 m and 7.4624 m): below, the step proves that no state balances the
// loads; from the first length that stands every length stands, and the
// largest moment and the anchor force move by a fraction of a per cent
// between neighbours. The plain iteration alone failed in bands above both
// (6.8990..6.9009 m and near 7.47 m), and the settling it had gave up
// after 200 Newton steps in them.
struct Scan {
    const char* name;
    double kpFactor;
    double from, to;  // m
    double shortest;  // m, the first length that stands
};
class ShortestWall : public Settling, public ::testing::WithParamInterface<Scan> {};

TEST_P(ShortestWall, EveryLongerWallStandsAndItsForcesMoveContinuously) {
    const Scan scan = GetParam();
    const auto base = ExampleFile("Test3.qvr");
    constexpr double Step = 0.0002;  // m
    constexpr double Continuous = 0.05;
    constexpr int FewPasses = 20;  // of step 1, plain passes and Newton steps together
    const int count = static_cast<int>(std::lround((scan.to - scan.from) / Step));
    bool standing = false;
    Figures last;
    for (int i = 0; i <= count; ++i) {
        const double length = scan.from + i * Step;
        const Figures f = Compute(*base, length, scan.kpFactor);
        EXPECT_LE(f.passes, FewPasses) << length;
        if (length < scan.shortest - 1e-9) {
            EXPECT_TRUE(f.summary.DoesNotStand()) << length;
            EXPECT_EQ(f.summary.fault, FloatingPointFault::DivisionByZero) << length;
            continue;
        }
        ASSERT_TRUE(f.stands) << length;
        if (standing) {
            EXPECT_LT(Change(f.maxM, last.maxM), Continuous) << length;
            EXPECT_LT(Change(f.anchor, last.anchor), Continuous) << length;
        }
        standing = true;
        last = f;
    }
}

INSTANTIATE_TEST_SUITE_P(Test3, ShortestWall,
                         ::testing::Values(Scan{"AsShipped", 1.0, 6.8800, 6.9060, 6.8850},
                                           Scan{"KpOver1_4", 1.0 / 1.4, 7.4580, 7.4780, 7.4624}),
                         [](const auto& info) { return std::string(info.param.name); });

// Just above 6.9009 m the toe alone holds the wall on its anchor; just
// below, its plastic resistance falls short of the moment about the anchor
// and the wall turns about it until the soil above the anchor goes passive.
// In between, at the limit of the toe, the energy does not change along
// that rotation: the largest |w| jumps from 0.10 m to 0.017 m, while the
// moments and the anchor force, which the rotation does not change, stay.
TEST_F(Settling, TheDisplacementJumpsByARotationAboutTheAnchorWhereTheToeReachesItsLimit) {
    const auto base = ExampleFile("Test3.qvr");
    const Figures below = Compute(*base, 6.9009, 1.0);
    const auto turned = std::make_unique<ResultsStore>(engine->Results);
    const Figures above = Compute(*base, 6.9010, 1.0);
    ASSERT_TRUE(below.stands);
    ASSERT_TRUE(above.stands);
    EXPECT_GT(below.maxW, 5.0 * above.maxW);
    EXPECT_LT(Change(below.maxM, above.maxM), 1e-3);
    EXPECT_LT(Change(below.anchor, above.anchor), 1e-3);
    // The difference of the two walls is a rotation about the anchor at 1 m.
    const int NN = base->General.NN;
    const ResultsStore& r = engine->Results;
    const int anchorNode = engine->PointNode[1];
    const double turn = (turned->w[NN] - r.w[NN]) / (r.z[NN] - r.z[anchorNode]);
    ASSERT_GT(std::fabs(turn), 0.01);  // rad
    constexpr double Millimetre = 0.001;
    for (int i = 0; i <= NN; i += 10)
        EXPECT_NEAR(turned->w[i] - r.w[i], turn * (r.z[i] - r.z[anchorNode]), Millimetre) << r.z[i];
}

// A factor on Test 3's Kp in steps of 0.0005: from 0.989 every factor up to
// 1 stands (the plain iteration failed at 0.999 and 0.9995), and every
// factor below is proved not to stand.
TEST_F(Settling, AFactorOnKpBelowOneFailsOnlyBelowItsLimit) {
    const auto base = ExampleFile("Test3.qvr");
    double first = 0;  // the first factor that stands
    for (int i = 0; i <= 40; ++i) {
        const double factor = 0.98 + 0.0005 * i;
        const Figures f = Compute(*base, base->Geometry.Z[base->General.NL], factor);
        if (first > 0) {
            EXPECT_TRUE(f.stands) << factor;
        }
        if (!f.stands) {
            EXPECT_TRUE(f.summary.DoesNotStand()) << factor;
        }
        if (first == 0 && f.stands) first = factor;
    }
    constexpr double Stepped = 1e-9;  // 0.98 + 0.0005 i is 0.989 only to rounding
    EXPECT_NEAR(first, 0.989, Stepped);
}

}  // namespace
}  // namespace qvr
