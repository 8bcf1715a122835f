// The results of a step: shear forces from the point springs and the soil of every element above.
#include "engine/step_results.h"

#include "engine/state.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

TEST(ShearForces, SumEveryLateralForceAboveAndJumpAtThePoints) {
    auto engine = test::FreshEngine();
    const int NN = 4;
    for (int i = 0; i <= NN; ++i) {
        engine->Results.z[i] = i;
        engine->Results.w[i] = 0.01 * i;
    }
    for (int e = 0; e < NN; ++e) {
        engine->Springs.ElementForce[e] = 10.0;
        engine->Springs.ElementStiffness[e] = 100.0;
    }
    engine->PointNode[0] = 0;
    engine->PointNode[1] = 2;
    engine->PointNode[2] = 4;
    engine->Points.PointLoad[0] = 5.0;
    engine->Points.PointLoad[1] = 3.0;
    engine->Points.AnchorStiffness[1] = 100.0;  // 3 - 100 * 0.02 = 1 kN/m at node 2
    ComputeShearForces(*engine, NN, 2);
    const ResultsStore& r = engine->Results;
    EXPECT_EQ(r.QMinus[0], 0.0);
    EXPECT_EQ(r.QPlus[0], 5.0);
    EXPECT_EQ(r.F[1], 0.0);
    EXPECT_EQ(r.QPlus[1], r.QMinus[1]);
    EXPECT_NEAR(r.QMinus[1], 5.0 + 10.0 - 100.0 * 0.005, tolerance::Arithmetic);
    EXPECT_NEAR(r.F[2], 1.0, tolerance::Arithmetic);
    EXPECT_NEAR(r.QPlus[2] - r.QMinus[2], 1.0, tolerance::Arithmetic);
}

}  // namespace
}  // namespace qvr
