// Soil response: stresses with depth, the stress limits, the branches of the springs and their plastic
// shifts.
#include "engine/soil.h"

#include "tests/support/engine_test_support.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

using test::FreshEngine;
using test::OneLayerProblem;

// Stresses are sums of a few products of numbers of order 10..100.
constexpr double StressTolerance_ = 1e-9;  // kPa

constexpr double DrySand[PropertyCount] = {16.0, 20.0, 100.0, 0.0, 0.0, 0.0, 1.0 / 3.0, 3.0, 1.0, 0.02};

TEST(StressLimits, UniformDrySoilGivesOneThirdOneAndThreeTimesTheVerticalStress) {
    const auto p = OneLayerProblem(DrySand, 10.0, 100);
    for (const double z : {0.0, 0.5, 2.25, 7.0}) {
        const StressLimitsResult r = ComputeStressLimits(*p, Side::Left, 1, z);
        EXPECT_NEAR(r.Sv, 16.0 * z, StressTolerance_) << z;
        EXPECT_NEAR(r.limits.p, 0.0, StressTolerance_);
        EXPECT_NEAR(r.limits.Sa, 16.0 * z / 3.0, StressTolerance_) << z;
        EXPECT_NEAR(r.limits.Sn, 16.0 * z, StressTolerance_) << z;
        EXPECT_NEAR(r.limits.Sp, 48.0 * z, StressTolerance_) << z;
        EXPECT_NEAR(r.limits.k, (48.0 - 16.0 / 3.0) * z / 0.02, tolerance::LargeTwoRoutes) << z;
    }
}

TEST(StressLimits, CohesionNeverGivesTensionOnTheWall) {
    double clay[PropertyCount] = {16.0, 20.0, 100.0, 0.0, 0.0, 10.0, 1.0 / 3.0, 3.0, 1.0, 0.02};
    const auto p = OneLayerProblem(clay, 10.0, 100);
    // Sa = Sv / 3 - 20 / sqrt(3) is negative below Sv = 34.64 kPa (z = 2.165 m).
    for (const double z : {0.5, 1.0, 2.0, 2.16}) {
        EXPECT_EQ(ComputeStressLimits(*p, Side::Right, 1, z).limits.Sa, 0.0) << z;
    }
    const StressLimitsResult deep = ComputeStressLimits(*p, Side::Right, 1, 3.0);
    EXPECT_NEAR(deep.limits.Sa, 16.0 - 20.0 / std::sqrt(3.0), StressTolerance_);
    EXPECT_NEAR(deep.limits.Sp, 144.0 + 20.0 * std::sqrt(3.0), StressTolerance_);
}

TEST(StressLimits, ExcavatedSoilIsNoSpringAboveTheWaterAndOnlyWaterBelowIt) {
    auto p = OneLayerProblem(DrySand, 4.0, 40);
    p->General.NL = 2;
    p->Geometry.Z[1] = 2.0;
    p->Geometry.Z[2] = 4.0;
    for (int j = 1; j <= 2; ++j) {
        double(&v)[PropertyCount] = p->Layers[Index(Side::Left)][1][j];
        v[property::Wd] = 0.0;
        ApplyExcavationRule(v);
        v[property::Zw] = 1.0;
    }
    const StressLimitsResult above = ComputeStressLimits(*p, Side::Left, 1, 0.5);
    EXPECT_EQ(above.limits.Sa, 0.0);
    EXPECT_EQ(above.limits.Sn, 0.0);
    EXPECT_EQ(above.limits.Sp, 0.0);
    EXPECT_TRUE(above.limits.excavated);
    for (const double z : {1.5, 2.0, 3.5}) {
        const StressLimitsResult below = ComputeStressLimits(*p, Side::Left, 1, z);
        EXPECT_NEAR(below.Sv, 0.0, StressTolerance_) << z;
        EXPECT_NEAR(below.limits.p, 10.0 * (z - 1.0), StressTolerance_) << z;
        EXPECT_NEAR(below.limits.Sp - below.limits.Sa, 0.0, StressTolerance_) << z;
    }
}

TEST(StressAtDepth, CapillaryZoneHasSuctionAndWeighsAsSaturatedSoil) {
    double soil[PropertyCount] = {16.0, 20.0, 2.0, 0.5, 0.0, 0.0, 1.0 / 3.0, 3.0, 1.0, 0.02};
    const auto p = OneLayerProblem(soil, 4.0, 40);
    struct Case {
        double z, sv, p;
    };
    for (const Case c : {Case{1.4, 1.4 * 16.0, 0.0}, Case{1.5, 1.5 * 16.0, -5.0},
                         Case{2.0, 1.5 * 16.0 + 0.5 * 20.0, 0.0}, Case{4.0, 1.5 * 16.0 + 2.5 * 20.0, 20.0}}) {
        const VerticalStress v = StressAtDepth(*p, Side::Left, 0, c.z);
        EXPECT_NEAR(v.sv, c.sv, StressTolerance_) << c.z;
        EXPECT_NEAR(v.p, c.p, StressTolerance_) << c.z;
    }
}

TEST(StressAtDepth, PointOnABoundaryBelongsToTheLayerBelowAndBelowTheWallToTheLastLayer) {
    auto p = OneLayerProblem(DrySand, 3.0, 30);
    p->General.NL = 3;
    for (int j = 1; j <= 3; ++j) p->Geometry.Z[j] = j;
    for (int j = 1; j <= 3; ++j) {
        for (int side = 0; side < SideCount; ++side) {
            for (int k = 0; k < PropertyCount; ++k) p->Layers[side][0][j][k] = DrySand[k];
            p->Layers[side][0][j][property::q] = 10.0 * j;             // 10, 20, 30 kPa
            p->Layers[side][0][j][property::Zw] = j == 1 ? 0.5 : 2.5;  // phreatic level of each layer
        }
    }
    // At 1 m: the surcharges of layers 1 and 2, layer 1 half dry and half
    // saturated, and the pore pressure of layer 2 (none above 2.5 m), not the
    // 5 kPa of layer 1.
    const VerticalStress onBoundary = StressAtDepth(*p, Side::Left, 0, 1.0);
    EXPECT_EQ(onBoundary.layer, 2);
    EXPECT_NEAR(onBoundary.sv, 10.0 + 20.0 + 0.5 * 16.0 + 0.5 * 20.0, StressTolerance_);
    EXPECT_NEAR(onBoundary.p, 0.0, StressTolerance_);
    EXPECT_NEAR(StressAtDepth(*p, Side::Left, 0, 0.9).p, 4.0, StressTolerance_);
    const VerticalStress bottom = StressAtDepth(*p, Side::Left, 0, 3.0);
    EXPECT_EQ(bottom.layer, 3);
    EXPECT_EQ(StressAtDepth(*p, Side::Left, 0, 3.5).layer, 3);
}

TEST(StressLimits, ZeroStrokeIsADivisionByZeroOrWithoutSpringAnInvalidOperation) {
    double soil[PropertyCount] = {16.0, 20.0, 100.0, 0.0, 0.0, 0.0, 1.0 / 3.0, 3.0, 1.0, 0.0};
    const auto p = OneLayerProblem(soil, 4.0, 40);
    EXPECT_EQ(ComputeStressLimits(*p, Side::Left, 0, 1.0).fault, FloatingPointFault::DivisionByZero);
    double water[PropertyCount] = {0.0, 10.0, 100.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 0.0};
    const auto q = OneLayerProblem(water, 4.0, 40);
    EXPECT_EQ(ComputeStressLimits(*q, Side::Left, 0, 1.0).fault, FloatingPointFault::InvalidOperation);
}

// One element of dry sand between 1 and 2 m (limits 8, 24 and 72 kPa at its
// mid-point 1.5 m, k = 64 / 0.02 = 3200 kN/m3), moved as a whole.
class OneElement : public ::testing::Test {
protected:
    void SetUp() override {
        problem = OneLayerProblem(DrySand, 2.0, 2);
        engine = FreshEngine();
        engine->Results.z[0] = 0.0;
        engine->Results.z[1] = 1.0;
        engine->Results.z[2] = 2.0;
    }
    void MoveTo(double w) { engine->Results.w[1] = engine->Results.w[2] = w; }
    FloatingPointFault Evaluate() { return EvaluateSprings(*problem, *engine, 1, 1); }
    // Force of the soil on the element, kN/m to the right.
    double Force() const {
        const SoilSprings& s = engine->Springs;
        return s.ElementForce[1] - s.ElementStiffness[1] * engine->Results.w[1];
    }
    std::unique_ptr<ProblemData> problem;
    std::unique_ptr<EngineState> engine;
};

constexpr double K = 64.0 / 0.02;        // kN/m3
constexpr double ForceTolerance = 1e-9;  // kN/m

TEST_F(OneElement, AtRestBothSpringsAreElasticAndBalance) {
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_EQ(engine->StateChanges, 0);
    EXPECT_EQ(engine->PlasticSprings, 0);
    EXPECT_NEAR(engine->Springs.ElementStiffness[1], 2.0 * K, tolerance::TwoRoutes);
    EXPECT_NEAR(Force(), 0.0, ForceTolerance);
}

TEST_F(OneElement, MovingRightUnloadsTheLeftSoilToActiveAndLoadsTheRightSoil) {
    // 0.002 m: left trial stress 24 - 6.4 = 17.6 stays elastic; 0.006 m: 24 - 19.2 = 4.8 < 8 is active.
    MoveTo(0.002);
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_NEAR(Force(), -2.0 * K * 0.002, ForceTolerance);
    MoveTo(0.006);
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_EQ(engine->Springs.StateLeft[1], SpringActive);
    EXPECT_EQ(engine->Springs.StateRight[1], SpringElastic);
    EXPECT_EQ(engine->StateChanges, 1);
    EXPECT_EQ(engine->PlasticSprings, 1);
    EXPECT_NEAR(Force(), 8.0 - (24.0 + K * 0.006), ForceTolerance);
    // The same displacement again changes no branch.
    engine->StateChanges = engine->PlasticSprings = 0;
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_EQ(engine->StateChanges, 0);
    EXPECT_EQ(engine->PlasticSprings, 1);
}

TEST_F(OneElement, FarLeftTheLeftSoilIsPassiveAndTheRightActive) {
    MoveTo(-0.03);
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_EQ(engine->Springs.StateLeft[1], SpringPassive);
    EXPECT_EQ(engine->Springs.StateRight[1], SpringActive);
    EXPECT_EQ(engine->PlasticSprings, 2);
    EXPECT_EQ(engine->Springs.ElementStiffness[1], 0.0);
    EXPECT_NEAR(Force(), 72.0 - 8.0, ForceTolerance);
}

TEST_F(OneElement, TrialStressWithinTheMarginOfALimitStaysElasticButIsShifted) {
    // Left trial stress 8 - 0.0005 kPa: 0.0005 kPa below the active limit.
    const double w = (24.0 - 8.0 + 0.0005) / K;
    MoveTo(w);
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_EQ(engine->Springs.StateLeft[1], SpringElastic);
    ASSERT_EQ(UpdatePlasticShifts(*problem, *engine, 1, 1), FloatingPointFault::None);
    EXPECT_NEAR(engine->Springs.wl[1], w + (8.0 - 24.0) / K, tolerance::LastBits);
    EXPECT_EQ(engine->Springs.wr[1], 0.0);
    EXPECT_EQ(engine->Springs.ElementForce[1], 0.0);
    EXPECT_EQ(engine->Springs.ElementStiffness[1], 0.0);
}

TEST_F(OneElement, AfterYieldUnloadingStartsOnTheShiftedElasticBranch) {
    MoveTo(0.01);
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    ASSERT_EQ(UpdatePlasticShifts(*problem, *engine, 1, 1), FloatingPointFault::None);
    // The left branch now gives Sa = 8 kPa at 0.01 m, and 8 + K * 0.001 on moving back 1 mm.
    MoveTo(0.009);
    ASSERT_EQ(Evaluate(), FloatingPointFault::None);
    EXPECT_EQ(engine->Springs.StateLeft[1], SpringElastic);
    const double left = 8.0 + K * 0.001;
    const double right = 24.0 + K * 0.009;
    EXPECT_NEAR(Force(), left - right, 10 * tolerance::TwoRoutes);
}

TEST(PlasticShifts, ExcavatedSoilIsPutAtRestAtThePresentDisplacement) {
    auto p = OneLayerProblem(DrySand, 2.0, 2);
    double(&v)[PropertyCount] = p->Layers[Index(Side::Right)][1][1];
    v[property::Wd] = 0.0;
    ApplyExcavationRule(v);
    auto engine = FreshEngine();
    for (int i = 0; i <= 2; ++i) {
        engine->Results.z[i] = i;
        engine->Results.w[i] = 0.004;
    }
    engine->Springs.wr[0] = engine->Springs.wl[0] = 0.001;
    ASSERT_EQ(EvaluateSprings(*p, *engine, 0, 1), FloatingPointFault::None);
    ASSERT_EQ(UpdatePlasticShifts(*p, *engine, 0, 1), FloatingPointFault::None);
    EXPECT_EQ(engine->Springs.wr[0], 0.004);
    EXPECT_EQ(engine->Springs.wl[0], 0.001);  // elastic, not shifted
}

}  // namespace
}  // namespace qvr
