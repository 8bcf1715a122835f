// The anchor law: slack, elastic over the stroke and plastic beyond, and the shift after a converged step.
#include "engine/anchors.h"

#include "tests/support/engine_test_support.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

constexpr double DrySand[PropertyCount] = {16.0, 20.0, 100.0, 0.0, 0.0, 0.0, 1.0 / 3.0, 3.0, 1.0, 0.02};
constexpr double ForceTolerance = 1e-9;  // kN/m

// One anchor at the top of the wall (point 0, node 0).
class Anchor : public ::testing::Test {
protected:
    void SetUp() override {
        problem = test::OneLayerProblem(DrySand, 4.0, 10);
        engine = test::FreshEngine();
    }
    void Set(double fa, double dw, double fx = 0.0) { problem->Anchors[1][0] = AnchorEntry{fx, fa, dw}; }
    // The force of the point on the wall at displacement w (kN/m, to the right).
    double ForceAt(double w) {
        engine->Results.w[0] = w;
        EvaluateAnchors(*problem, *engine, 1);
        return engine->Points.PointLoad[0] - engine->Points.AnchorStiffness[0] * w;
    }
    std::unique_ptr<ProblemData> problem;
    std::unique_ptr<EngineState> engine;
};

TEST_F(Anchor, StartupAnchorOnTheRightPullsOnlyWhenTheWallMovesLeft) {
    Set(50.0, -0.02);
    struct Case {
        double w, force;
        int state;
    };
    for (const Case c : {Case{0.01, 0.0, AnchorSlack}, Case{0.0, 0.0, AnchorElastic},
                         Case{-0.01, 25.0, AnchorElastic}, Case{-0.02, 50.0, AnchorElastic},
                         Case{-0.020005, 50.0 * 0.020005 / 0.02, AnchorElastic},  // within the margin
                         Case{-0.03, 50.0, AnchorPlastic}}) {
        EXPECT_NEAR(ForceAt(c.w), c.force, ForceTolerance) << c.w;
        EXPECT_EQ(engine->Anchors.AnchorState[0], c.state) << c.w;
    }
}

TEST_F(Anchor, AnchorOnTheLeftIsTheMirrorImageAndAGivenForceAdds) {
    Set(50.0, 0.02, 5.0);
    for (const double w : {-0.01, 0.0, 0.01, 0.02, 0.03}) {
        const double pull = w < 0.0 ? 0.0 : w > 0.02 ? 50.0 : 50.0 * w / 0.02;
        EXPECT_NEAR(ForceAt(w), 5.0 - pull, ForceTolerance) << w;
    }
}

TEST_F(Anchor, StateChangesAreCountedOnce) {
    Set(50.0, -0.02);
    (void)ForceAt(-0.03);
    EXPECT_EQ(engine->StateChanges, 1);
    (void)ForceAt(-0.03);
    EXPECT_EQ(engine->StateChanges, 1);
    (void)ForceAt(0.01);
    EXPECT_EQ(engine->StateChanges, 2);
}

TEST_F(Anchor, NegativeMaximumForceIsUsedAndStoredAsItsMagnitude) {
    Set(-50.0, -0.02);
    EXPECT_NEAR(ForceAt(-0.01), 25.0, ForceTolerance);
    EXPECT_EQ(problem->Anchors[1][0].Fa, 50.0);
}

TEST_F(Anchor, PointWithoutAnchorCarriesOnlyTheGivenForceAndKeepsItsState) {
    Set(0.0005, -0.02, 7.0);
    engine->Anchors.AnchorState[0] = AnchorPlastic;
    EXPECT_NEAR(ForceAt(-0.5), 7.0, ForceTolerance);
    EXPECT_EQ(engine->Anchors.AnchorState[0], AnchorPlastic);
    EXPECT_EQ(engine->StateChanges, 0);
}

TEST_F(Anchor, YieldedAnchorKeepsItsElongationAndSlackOneIsTakenUp) {
    struct Case {
        double w, wp;
    };
    // After yield at -0.03 the anchor is unloaded at -0.01 = w + 0.02; a slack
    // anchor, or a point without one, follows the wall; an elastic one stays.
    Set(50.0, -0.02);
    for (const Case c : {Case{-0.03, -0.01}, Case{0.01, 0.01}, Case{-0.01, 0.0}}) {
        engine->Anchors.wp[0] = 0.0;
        engine->Results.w[0] = c.w;
        ASSERT_EQ(UpdateAnchorShifts(*problem, *engine, 1), FloatingPointFault::None);
        EXPECT_NEAR(engine->Anchors.wp[0], c.wp, tolerance::LastBits) << c.w;
    }
    Set(0.0, 1.0);
    engine->Results.w[0] = -0.04;
    ASSERT_EQ(UpdateAnchorShifts(*problem, *engine, 1), FloatingPointFault::None);
    EXPECT_EQ(engine->Anchors.wp[0], -0.04);
}

TEST_F(Anchor, ZeroStrokeActsAsTheSmallestStrokeButIsADivisionByZeroAtTheShift) {
    Set(50.0, 0.0);
    EXPECT_NEAR(ForceAt(0.0000005), -25.0, ForceTolerance);  // 50 kN/m at 0.000001 m
    EXPECT_EQ(UpdateAnchorShifts(*problem, *engine, 1), FloatingPointFault::DivisionByZero);
}

}  // namespace
}  // namespace qvr
