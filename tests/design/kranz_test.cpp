// The deep slip surface of an anchored wall against hand calculations.
#include "design/kranz.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

namespace qvr::design {
namespace {

namespace tolerance = test::tolerance;

// The hand calculations are carried to five or six figures.
constexpr double Hand = 1e-2;
// The utilisation and the factor by hand to four decimals.
constexpr double FourDecimals = 1e-4;

// Ex2-like: dry sand (18 kN/m3, phi' 30, Ka 1/3, no wall friction), the anchor
// at 1 m, 30 deg, free length 8 m and fixed length 6 m, the foot F at 10 m.
KranzInput Ex2Like() {
    KranzInput in;
    in.anchorDepth = 1.0;
    in.inclination = 30.0;
    in.freeLength = 8.0;
    in.fixedLength = 6.0;
    in.footDepth = 10.0;
    in.phi = 30.0;
    in.strata = {{12.0, 18.0, 1.0 / 3.0}};
    in.designForce = 270.0 / 0.8660254;  // 1.35 x 200 kN/m horizontal, along the anchor
    return in;
}

// By hand: to M 8 + 6/2 = 11 m along the anchor:
//   x_M = 11 cos 30 = 9.5263 m, z_M = 1 + 11 sin 30 = 6.5 m;
//   theta = atan(3.5 / 9.5263) = 20.174 deg, phi - theta = 9.8264 deg;
//   G = 18 x 9.5263 x (10 + 6.5) / 2 = 1414.65 kN/m;
//   E_ah = 18 x 10^2 / 2 / 3 = 300, E_1h = 18 x 6.5^2 / 2 / 3 = 126.75 kN/m;
//   A_poss = (173.25 cos 9.8264 + 1414.65 sin 9.8264) / cos(9.8264 - 30)
//          = (170.71 + 241.45) / 0.93867 = 439.07 kN/m along the anchor
//   (380.25 horizontally); Q = (cos 30 x 1414.65 - sin 30 x 173.25) / 0.93867 = 1212.91.
// A_d = 311.77: A_poss / 1.4 = 313.62, utilisation 0.9941, factor 1.4083.
TEST(Kranz, Ex2LikeAnchorByHand) {
    const KranzCheck k = CheckKranz(Ex2Like());
    ASSERT_EQ(k.status, LimitStatus::Satisfied) << k.why;
    EXPECT_NEAR(k.xM, 9.5263, Hand);
    EXPECT_NEAR(k.zM, 6.5, Hand);
    EXPECT_NEAR(k.theta, 20.174, Hand);
    EXPECT_NEAR(k.G, 1414.65, Hand);
    EXPECT_NEAR(k.Eah, 300.0, Hand);
    EXPECT_NEAR(k.E1h, 126.75, Hand);
    EXPECT_NEAR(k.Aposs, 439.07, Hand);
    EXPECT_NEAR(k.Q, 1212.91, Hand);
    EXPECT_NEAR(k.AdesignResistance, 313.62, Hand);
    EXPECT_NEAR(k.utilisation, 0.9941, FourDecimals);
    EXPECT_NEAR(k.factor, 1.4083, FourDecimals);
}

// A horizontal anchor with the same M gives the classic
// A_poss = E_ah - E_1h + G tan(phi - theta) = 173.25 + 1414.65 x 0.17322 = 418.275;
// a cohesion of 5 kPa along l = hypot(9.5263, 3.5) = 10.149 m adds
// c l cos phi / cos(phi - theta) = 44.600 (462.875).
TEST(Kranz, HorizontalAnchorGivesTheClassicFormAndCohesionAddsToIt) {
    KranzInput in = Ex2Like();
    in.inclination = 0.0;
    in.anchorDepth = 6.5;                    // M stays at 9.5263 m, 6.5 m
    in.freeLength = 11.0 * 0.8660254 - 3.0;  // x_M = 11 cos 30 as above
    EXPECT_NEAR(CheckKranz(in).Aposs, 418.275, Hand);
    in.cohesion = 5.0;
    EXPECT_NEAR(CheckKranz(in).Aposs, 462.875, Hand);
}

// Ground water at 7 m (submerged 10 kN/m3 below it): sigma'_v(6.5) = 117,
// sigma'_v(10) = 18 x 7 + 10 x 3 = 156 kPa. By hand:
//   int_6.5^10 sigma'_v dz = 0.5 (117 + 126) / 2 + 3 (126 + 156) / 2 = 60.75 + 423 = 483.75,
//   G = 9.5263 / 3.5 x 483.75 = 1316.67; E_ah = (7 x 126 / 2 + 3 x 282 / 2) / 3 = 288,
//   E_1h = 126.75 (above the water);
//   A_poss = (161.25 x 0.98533 + 1316.67 x 0.17068) / 0.93867 = 408.66 kN/m.
TEST(Kranz, SubmergedStrataByHand) {
    KranzInput in = Ex2Like();
    in.strata = {{7.0, 18.0, 1.0 / 3.0}, {12.0, 10.0, 1.0 / 3.0}};
    const KranzCheck k = CheckKranz(in);
    EXPECT_NEAR(k.G, 1316.67, Hand);
    EXPECT_NEAR(k.Eah, 288.0, Hand);
    EXPECT_NEAR(k.Aposs, 408.66, Hand);
    EXPECT_EQ(k.status, LimitStatus::NotSatisfied);  // 311.77 > 408.66 / 1.4 = 291.90
}

TEST(Kranz, WithoutAFixedLengthItCannotBeVerified) {
    KranzInput in = Ex2Like();
    in.fixedLength = 0.0;
    const KranzCheck k = CheckKranz(in);
    EXPECT_EQ(k.status, LimitStatus::NotVerifiable);
    EXPECT_FALSE(k.why.empty());
}

// Shear forces of a wall fixed below an excavation at 6 m: positive above,
// through zero at 5 m (the span moment, above the excavation) and again
// between 8 and 9 m, where Q goes from 30 to -10: 8 + 30 / 40 = 8.75 m.
TEST(Kranz, FootAtThePointOfZeroShearBelowTheExcavation) {
    const double z[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const double Q[] = {0, -40, -20, 0, 40, 60, 30, -10, -30, -15, 0};
    EXPECT_NEAR(*PointOfZeroShear(z, Q, 6.0), 8.75, tolerance::Arithmetic);
    // A crossing inside the element that holds the excavation level counts
    // only below it: with the excavation at 8.8 m the next zero is at the toe.
    EXPECT_NEAR(*PointOfZeroShear(z, Q, 8.8), 12.0, tolerance::Arithmetic);
    const double one[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    EXPECT_FALSE(PointOfZeroShear(z, one, 6.0));
}

}  // namespace
}  // namespace qvr::design
