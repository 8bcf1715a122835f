// Earth-pressure coefficients from phi': Rankine's without wall friction, Coulomb's Ka, the curved-surface
// Kp.
#include "model/earth_pressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qvr {
namespace {

// The closed forms and the procedure agree to rounding.
constexpr double Exact = 1e-12;
// Published coefficients, quoted to four or three decimals: half a unit of the last.
constexpr double FourDecimals = 5e-5;
constexpr double ThreeDecimals = 5e-4;

double Rad(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

TEST(Coefficients, WithoutWallFrictionTheyAreRankinesExactly) {
    for (double phi : {0.0, 20.0, 30.0, 37.5, 45.0}) {
        const double s = std::sin(Rad(phi));
        const Coefficients k = HorizontalCoefficients(phi, 0.0, 0.0);
        EXPECT_NEAR(k.Ka, (1 - s) / (1 + s), Exact) << phi;
        EXPECT_NEAR(k.Kp, (1 + s) / (1 - s), Exact) << phi;
        EXPECT_NEAR(k.Kn, 1 - s, Exact) << phi;
    }
    const Coefficients stored = StoredCoefficients(30.0, 0.0, 0.0);
    EXPECT_EQ(stored.Ka, 0.333);
    EXPECT_EQ(stored.Kp, 3.0);
    EXPECT_EQ(stored.Kn, 0.5);
}

TEST(Coefficients, CoulombsKaWithTwoThirdsOfPhiIsTheTextbookValue) {
    EXPECT_NEAR(CoulombKa(30.0, 20.0), 0.2973, FourDecimals);
    EXPECT_EQ(StoredCoefficients(30.0, 0.6667, 0.0).Ka, 0.279);
}

// The general procedure with its angles m_t, m_w and nu, for a vertical wall
// and level ground, against the closed form the program evaluates.
TEST(Coefficients, CurvedSurfaceKpFollowsTheProcedureWithItsAngles) {
    for (double phi : {15.0, 25.0, 30.0, 40.0}) {
        for (double ratio : {0.0, 1.0 / 3.0, 0.5, 2.0 / 3.0, 1.0}) {
            const double p = Rad(phi);
            const double d = Rad(ratio * phi);
            const double mt = 0.5 * (std::acos(0.0) - p);  // cos(2 m_t + phi) = 0
            const double mw = 0.5 * (std::acos(std::sin(d) / std::sin(p)) - p - d);
            const double nu = mt - mw;
            const double Kn = (1 + std::sin(p) * std::sin(2 * mw + p)) /
                              (1 - std::sin(p) * std::sin(2 * mt + p)) * std::exp(2 * nu * std::tan(p));
            EXPECT_NEAR(AnnexCKp(phi, ratio * phi), Kn, 1e-9 * Kn) << phi << " " << ratio;
        }
    }
}

// Caquot and Kerisel's curved surfaces, tabulated for the thrust inclined at
// delta on a vertical wall and level ground (phi 30: delta phi/3 4.0, phi/2
// 4.5), give horizontal components 4.0 cos 10 = 3.939 and 4.5 cos 15 = 4.347;
// the procedure lies 1.4 % below both, on the safe side of its K_gamma = K_n.
TEST(Coefficients, CurvedSurfaceKpLiesJustBelowCaquotKerisel) {
    EXPECT_NEAR(AnnexCKp(30.0, 10.0), 3.886, ThreeDecimals);
    EXPECT_NEAR(AnnexCKp(30.0, 15.0), 4.288, ThreeDecimals);
    for (const auto& [ratio, table] : {std::pair{1.0 / 3.0, 4.0}, std::pair{0.5, 4.5}}) {
        const double horizontal = table * std::cos(Rad(ratio * 30.0));
        const double kp = AnnexCKp(30.0, ratio * 30.0);
        EXPECT_LT(kp, horizontal);
        EXPECT_GT(kp, 0.98 * horizontal);
    }
    // Coulomb's plane surface overestimates it with wall friction.
    const double d = 20.0;
    const double coulomb =
        std::pow(std::cos(Rad(30)), 2) /
        (std::cos(Rad(d)) *
         std::pow(1 - std::sqrt(std::sin(Rad(30 + d)) * std::sin(Rad(30)) / std::cos(Rad(d))), 2));
    EXPECT_LT(AnnexCKp(30.0, d), coulomb * std::cos(Rad(d)));
}

TEST(Coefficients, StoredValuesAreHorizontalRoundedAndInOrder) {
    const Coefficients k = StoredCoefficients(30.0, 2.0 / 3.0, 2.0 / 3.0);
    EXPECT_EQ(k.Kp, std::round(AnnexCKp(30.0, 20.0) * 1000.0) / 1000.0);
    EXPECT_EQ(k.Kp, 4.633);
    EXPECT_EQ(k.Ka, std::round(CoulombKa(30.0, 20.0) * std::cos(Rad(20.0)) * 1000.0) / 1000.0);
    const Coefficients zero = StoredCoefficients(0.0, 0.0, 0.0);
    EXPECT_EQ(zero.Ka, 1.0);
    EXPECT_EQ(zero.Kp, 1.0);
    EXPECT_EQ(zero.Kn, 1.0);
}

}  // namespace
}  // namespace qvr
