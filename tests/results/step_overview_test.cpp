// Extremes, envelope, soil state and mobilised passive resistance, on
// hand-made results whose answers follow at a glance.
#include "results/step_overview.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvr {
namespace {

// Two elements of 1 m and 3 m below the top (nodes at 0, 1 and 4 m).
std::unique_ptr<StepResults> TwoElements() {
    auto r = std::make_unique<StepResults>();
    r->NN = 2;
    r->z[0] = 0, r->z[1] = 1, r->z[2] = 4;
    return r;
}

// Shares are ratios of sums of a few products.
constexpr double ShareTolerance = 1e-9;  // per cent

TEST(MobilisedPassiveShare, IsTheForceAtTheStressesOverTheForceAtThePassiveLimitsBelowTheDepth) {
    auto r = TwoElements();
    SideStresses& left = r->Sides[Index(Side::Left)];
    left.Stress[0] = 10, left.Passive[0] = 10;  // above 0.5 m: left out below 0.6 m
    left.Stress[1] = 30, left.Passive[1] = 60;
    EXPECT_NEAR(MobilisedPassiveShare(*r, Side::Left, 0.6), 50, ShareTolerance);
    // Both elements: (10 x 1 + 30 x 3) / (10 x 1 + 60 x 3).
    EXPECT_NEAR(MobilisedPassiveShare(*r, Side::Left, 0), 100.0 * 100 / 190, ShareTolerance);
    // Nothing below the foot, and no soil on the right side.
    EXPECT_LT(MobilisedPassiveShare(*r, Side::Left, 5), 0);
    EXPECT_LT(MobilisedPassiveShare(*r, Side::Right, 0), 0);
}

TEST(SoilState, ASpringAtOneOfItsLimitsIsPlasticAndOneWithoutSoilIsNot) {
    SideStresses s;
    const struct {
        double stress, active, passive;
        SoilState state;
    } cases[] = {{5, 5, 50, SoilState::Active},
                 {50, 5, 50, SoilState::Passive},
                 {20, 5, 50, SoilState::Elastic},
                 {5.0005, 5, 50, SoilState::Active},
                 {0, 0, 0, SoilState::Elastic}};  // excavated: both limits 0
    for (const auto& c : cases) {
        s.Stress[0] = c.stress, s.Active[0] = c.active, s.Passive[0] = c.passive;
        EXPECT_EQ(StateOf(s, 0), c.state) << c.stress;
    }
}

TEST(StepExtremesAndEnvelope, KeepTheSignOfTheGreatestMagnitudeAndItsDepth) {
    auto r = TwoElements();
    r->w[1] = 0.004, r->w[2] = -0.006;
    r->M[1] = -20;
    r->QMinus[2] = 7, r->QPlus[0] = -3;
    const StepExtremes e = FindStepExtremes(*r, 2);
    EXPECT_EQ(e.w.value, -0.006);
    EXPECT_EQ(e.w.z, 4);
    EXPECT_EQ(e.M.value, -20);
    EXPECT_EQ(e.M.z, 1);
    EXPECT_EQ(e.Q.value, 7);

    auto kept = std::make_unique<ComputationResults>();
    kept->StepStarted(0);
    kept->StepResultsReady(1, *r);
    auto second = TwoElements();
    second->w[1] = -0.010;
    kept->StepResultsReady(2, *second);
    auto envelope = std::make_unique<ResultsStore>();
    ASSERT_TRUE(BuildEnvelope(*kept, 2, 2, *envelope));
    EXPECT_EQ(envelope->w[1], -0.010);  // step 2 at node 1
    EXPECT_EQ(envelope->w[2], -0.006);  // step 1 at node 2
    EXPECT_EQ(envelope->M[1], -20);
    EXPECT_FALSE(BuildEnvelope(ComputationResults{}, 2, 2, *envelope));
}

}  // namespace
}  // namespace qvr
