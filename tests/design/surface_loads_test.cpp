// Strip and line loads on an unyielding wall and Ka of a sloping surface, against hand calculations.
#include "design/surface_loads.h"

#include "model/earth_pressure.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qvr::design {
namespace {

namespace tolerance = test::tolerance;

// The hand calculations are carried to five figures.
constexpr double Hand = 1e-3;

// 50 kPa over 2 m, its near edge 1.5 m behind the wall. By hand,
// sigma_h = 2 q / pi (beta - sin beta cos(theta_1 + theta_2)), 2 q / pi = 31.831:
//   z = 1: theta_1 = atan 1.5 = 56.310, theta_2 = atan 3.5 = 74.055 deg,
//          beta = 0.30970 rad, sin beta = 0.30478, cos 130.365 = -0.64765,
//          sigma_h = 31.831 (0.30970 + 0.19739) = 16.141 kPa;
//   z = 2: theta_1 = atan 0.75 = 36.870, theta_2 = atan 1.75 = 60.255 deg,
//          beta = 0.40815, sin beta = 0.39691, cos 97.125 = -0.12403,
//          sigma_h = 31.831 (0.40815 + 0.04923) = 14.559 kPa;
//   z = 4: theta_1 = atan 0.375 = 20.556, theta_2 = atan 0.875 = 41.186 deg,
//          beta = 0.36006, sin beta = 0.35233, cos 61.742 = 0.47344,
//          sigma_h = 31.831 (0.36006 - 0.16681) = 6.1514 kPa.
TEST(SurfaceLoads, StripLoadBehindTheWallAtThreeDepthsByHand) {
    const StripLoad strip{50.0, 1.5, 2.0};
    ASSERT_FALSE(CheckStripLoad(strip));
    const struct { double z, sigma; } cases[] = {{1.0, 16.141}, {2.0, 14.559}, {4.0, 6.1514}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_NEAR(StripLoadLateralStress(strip, c.z), c.sigma, Hand);
    }
    EXPECT_EQ(StripLoadLateralStress(strip, 0.0), 0.0);
    EXPECT_EQ(StripLoadLateralStress(strip, -1.0), 0.0);
}

// A line load of 100 kN/m at 2 m: sigma_h = 400 / pi x 4 z / (4 + z^2)^2:
// z = 1: 509.30 / 25 = 20.372; z = 2: 1018.6 / 64 = 15.915; z = 4: 2037.2 / 400 = 5.0930 kPa.
TEST(SurfaceLoads, LineLoadByHand) {
    const LineLoad line{100.0, 2.0};
    EXPECT_NEAR(LineLoadLateralStress(line, 1.0), 20.372, Hand);
    EXPECT_NEAR(LineLoadLateralStress(line, 2.0), 15.915, Hand);
    EXPECT_NEAR(LineLoadLateralStress(line, 4.0), 5.0930, Hand);
}

// Two independent checks of the closed forms: a strip is the sum of the line
// loads q dx across its width, and a line load's thrust over the whole depth
// is 2 Q / pi whatever its distance.
TEST(SurfaceLoads, StripIsTheSumOfItsLineLoadsAndTheThrustOfALineLoadIs2QOverPi) {
    // The midpoint sums below converge to a few 1e-5 of their values.
    constexpr double Summed = 1e-3;
    // kN/m: the thrust summed in steps of 1 mm and 0.1 m and cut off at 2000 m.
    constexpr double Integrated = 1e-2;
    const StripLoad strip{50.0, 1.5, 2.0};
    for (const double z : {0.5, 1.0, 3.0, 6.0}) {
        const int n = 4000;
        const double dx = strip.width / n;
        double sum = 0;
        for (int k = 0; k < n; ++k) {
            sum += LineLoadLateralStress({strip.q * dx, strip.distance + (k + 0.5) * dx}, z);
        }
        EXPECT_NEAR(StripLoadLateralStress(strip, z), sum, Summed) << z;
    }
    for (const double a : {0.5, 2.0}) {
        const LineLoad line{100.0, a};
        // The thrust beyond 2000 m is 2Q/pi a^2/(2 z^2), below 1e-5 kN/m.
        double thrust = 0;
        const double dz = 0.001;
        for (double z = dz / 2; z < 2000.0; z += (z < 50 ? dz : 0.1)) {
            thrust += LineLoadLateralStress(line, z) * (z < 50 ? dz : 0.1);
        }
        EXPECT_NEAR(thrust, 200.0 / std::numbers::pi, Integrated) << a;
    }
}

TEST(SurfaceLoads, LoadsThatCannotActAreRefused) {
    EXPECT_TRUE(CheckStripLoad({50.0, -0.5, 2.0}));
    EXPECT_TRUE(CheckStripLoad({50.0, 1.5, 0.0}));
    EXPECT_TRUE(CheckLineLoad({100.0, 0.0}));
    EXPECT_EQ(StripLoadLateralStress({50.0, 1.5, 0.0}, 2.0), 0.0);
}

// phi' 30, delta 0, beta 20: Ka = 0.75 / (1 + sqrt(0.5 x 0.17365 / 0.93969))^2
// = 0.75 / 1.30397^2 = 0.44109; beta = phi: the root vanishes, Ka = cos^2 phi
// = 0.75; level ground gives the level coefficient; steeper than phi refused.
TEST(SurfaceLoads, CoulombKaOfASlopingSurface) {
    constexpr double FiveFigures = 1e-5;  // 0.44109 by hand
    EXPECT_NEAR(*CoulombKaSloping(30.0, 0.0, 20.0), 0.44109, FiveFigures);
    EXPECT_NEAR(*CoulombKaSloping(30.0, 0.0, 30.0), 0.75, tolerance::TwoRoutes);
    EXPECT_NEAR(*CoulombKaSloping(33.0, 10.0, 0.0), CoulombKa(33.0, 10.0), tolerance::Arithmetic);
    EXPECT_LT(*CoulombKaSloping(30.0, 0.0, -15.0), CoulombKa(30.0, 0.0));
    EXPECT_FALSE(CoulombKaSloping(30.0, 0.0, 31.0));
}

}  // namespace
}  // namespace qvr::design
