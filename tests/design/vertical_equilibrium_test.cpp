// The wall's vertical equilibrium against hand calculations on Ex2-like data with a 30 degree anchor.
#include "design/vertical_equilibrium.h"

#include <gtest/gtest.h>

namespace qvr::design {
namespace {

// The hand calculations are carried to five or six figures.
constexpr double Hand = 1e-3;
// A utilisation of order 10, the ratio of two of them: good to the second decimal.
constexpr double HandRatio = 1e-2;

// Ex2-design's wall (12 m of AZ 18-700: 0.0139 m2/m, 78.5 kN/m3), its anchor
// at 30 degrees carrying 150 kN/m horizontally, 10 kN/m of active pressure in
// layer 1 (delta_a 0) and 190 kN/m below it (delta_a = 0.1 x 33 = 3.3 deg),
// 250 kN/m of passive resistance at delta_p = 0.05 x 33 = 1.65 deg. By hand:
//   anchor    150 tan 30      = 86.603
//   wall      78.5 x 0.0139 x 12 = 13.094
//   active    190 tan 3.3     = 10.955
//   V_k                       = 110.652 kN/m
//   B_v,k     250 tan 1.65    = 7.2015 kN/m
// DA2: V_d = 1.35 x 110.652 = 149.380; R_d = 7.2015 / 1.4 = 5.1439;
// utilisation 29.04: without a toe resistance the wall sinks. With
// R_toe,d = 200: R_d = 205.144, utilisation 0.7282.
VerticalEquilibriumInput Ex2Like() {
    VerticalEquilibriumInput in;
    in.anchors = {{150.0, 30.0}};
    in.wallWeight = WallWeight(78.5, 0.0139, 12.0);
    in.active = {{10.0, 0.0}, {190.0, 3.3}};
    in.passive = {{250.0, 1.65}};
    in.gammaActions = 1.35;
    in.gammaPassive = 1.4;
    return in;
}

TEST(VerticalEquilibrium, Ex2LikeWallWithA30DegreeAnchorByHand) {
    VerticalEquilibriumInput in = Ex2Like();
    const VerticalEquilibriumCheck bare = CheckVerticalEquilibrium(in);
    EXPECT_NEAR(bare.anchors, 86.603, Hand);
    EXPECT_NEAR(bare.wallWeight, 13.094, Hand);
    EXPECT_NEAR(bare.activeFriction, 10.955, Hand);
    EXPECT_NEAR(bare.downwards, 110.652, Hand);
    EXPECT_NEAR(bare.passiveFriction, 7.2015, Hand);
    EXPECT_NEAR(bare.Vd, 149.380, Hand);
    EXPECT_NEAR(bare.Rd, 5.1439, Hand);
    EXPECT_NEAR(bare.utilisation, 29.040, HandRatio);
    EXPECT_EQ(bare.sinking, LimitStatus::NotSatisfied);
    EXPECT_EQ(bare.friction, LimitStatus::Satisfied);
    EXPECT_EQ(bare.status, LimitStatus::NotSatisfied);

    in.toeResistance = 200.0;
    const VerticalEquilibriumCheck toe = CheckVerticalEquilibrium(in);
    EXPECT_NEAR(toe.Rd, 205.144, Hand);
    EXPECT_NEAR(toe.utilisation, 0.7282, Hand);
    EXPECT_EQ(toe.status, LimitStatus::Satisfied);
}

// The same wall with delta_p = 2/3 x 33 = 22 deg and E_ph = 400 kN/m:
// B_v,k = 400 tan 22 = 161.610 > V_k = 110.652 (ratio 1.4605): the friction
// assumed in Kp cannot act. The admissible delta_p = atan(110.652 / 400) =
// 15.463 deg.
TEST(VerticalEquilibrium, PassiveWallFrictionIsLimitedByTheDownwardForces) {
    VerticalEquilibriumInput in = Ex2Like();
    in.passive = {{400.0, 22.0}};
    in.toeResistance = 200.0;
    const VerticalEquilibriumCheck c = CheckVerticalEquilibrium(in);
    EXPECT_NEAR(c.passiveFriction, 161.610, Hand);
    EXPECT_NEAR(c.frictionUtilisation, 1.4605, Hand);
    EXPECT_EQ(c.friction, LimitStatus::NotSatisfied);
    EXPECT_NEAR(c.meanDeltaP, 22.0, Hand);
    EXPECT_NEAR(c.admissibleDeltaP, 15.463, Hand);
    EXPECT_EQ(c.status, LimitStatus::NotSatisfied);
    EXPECT_FALSE(c.why.empty());
}

// A submerged length of 5 m takes 0.0139 x 10 x 5 = 0.695 kN/m of buoyancy
// off the 13.094 kN/m of steel; a compressive top load adds to the downward
// forces, a vertical anchor cannot be had.
TEST(VerticalEquilibrium, BuoyancyTopLoadAndRefusedInclination) {
    EXPECT_NEAR(WallWeight(78.5, 0.0139, 12.0, 5.0), 12.3988, Hand);
    VerticalEquilibriumInput in = Ex2Like();
    in.topLoad = 20.0;
    EXPECT_NEAR(CheckVerticalEquilibrium(in).downwards, 130.652, Hand);
    in.anchors = {{150.0, 90.0}};
    const VerticalEquilibriumCheck c = CheckVerticalEquilibrium(in);
    EXPECT_EQ(c.status, LimitStatus::NotVerifiable);
    EXPECT_FALSE(c.why.empty());
}

}  // namespace
}  // namespace qvr::design
