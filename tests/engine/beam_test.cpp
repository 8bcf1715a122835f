// The beam system: the mesh, the solver against a dense elimination, the analytic beam on an elastic
// foundation.
#include "engine/beam.h"

#include "engine/compute.h"
#include "engine/soil.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace qvr {
namespace {

using testing::ExampleFile;
using testing::FreshEngine;
using testing::InTemporaryFolder;

constexpr double DrySand[PropertyCount] = {16.0, 20.0, 100.0, 0.0, 0.0, 0.0, 1.0 / 3.0, 3.0, 1.0, 0.02};
constexpr double DepthTolerance = 1e-12;  // m, sums of a few spacings

std::unique_ptr<ProblemData> Layered(std::initializer_list<double> bottoms, int elements) {
    auto p = testing::OneLayerProblem(DrySand, 1.0, elements);
    int j = 0;
    for (const double z : bottoms) p->Geometry.Z[++j] = z;
    p->General.NL = j;
    return p;
}

TEST(Mesh, PointSnapsToTheNearestNodeAndTheLayersAreRespacedEvenly) {
    const auto p = Layered({1.0, 4.0}, 10);  // uniform grid 0.4 m
    auto engine = FreshEngine();
    ASSERT_EQ(BuildMesh(*p, *engine), FloatingPointFault::None);
    EXPECT_EQ(engine->PointNode[0], 0);
    EXPECT_EQ(engine->PointNode[1], 2);  // 0.8 m is nearer to 1.0 m than 1.2 m
    EXPECT_EQ(engine->PointNode[2], 10);
    const double expected[] = {0.0, 0.5, 1.0, 1.375, 1.75, 2.125, 2.5, 2.875, 3.25, 3.625, 4.0};
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(engine->Results.z[i], expected[i], DepthTolerance) << i;
}

TEST(Mesh, PointHalfWayBetweenNodesSnapsToTheUpperNode) {
    const auto p = Layered({0.75, 4.0}, 8);  // nodes 0.5 and 1.0 m, both 0.25 m away
    auto engine = FreshEngine();
    ASSERT_EQ(BuildMesh(*p, *engine), FloatingPointFault::None);
    EXPECT_EQ(engine->PointNode[1], 1);
    EXPECT_EQ(engine->Results.z[1], 0.75);
}

TEST(Mesh, PointThatFindsNoNodeLeftIsADivisionByZero) {
    const auto p = Layered({3.9, 3.95, 4.0}, 10);  // point 1 takes node 10 already
    auto engine = FreshEngine();
    EXPECT_EQ(BuildMesh(*p, *engine), FloatingPointFault::DivisionByZero);
}

// Random diagonally dominant block rows, and the same system solved densely
// with partial pivoting in long double.
class Solver : public ::testing::Test {
protected:
    static constexpr int N = 40;
    void SetUp() override {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        dense.assign(2 * (N + 1), std::vector<long double>(2 * (N + 1) + 1, 0.0L));
        for (int r = 0; r <= N; ++r) {
            BlockRow& row = system.Rows[r];
            for (int a = 0; a < 2; ++a) {
                for (int c = 0; c < 2; ++c) {
                    row.D[a][c] = u(rng) + (a == c ? 6.0 : 0.0);
                    if (r > 0) row.L[a][c] = u(rng);
                    if (r < N) row.U[a][c] = u(rng);
                    dense[2 * r + a][2 * r + c] = row.D[a][c];
                    if (r > 0) dense[2 * r + a][2 * (r - 1) + c] = row.L[a][c];
                    if (r < N) dense[2 * r + a][2 * (r + 1) + c] = row.U[a][c];
                }
                row.b[a] = u(rng) * 10.0;
                dense[2 * r + a][2 * (N + 1)] = row.b[a];
            }
        }
    }
    std::vector<long double> DenseSolution() {
        const int n = 2 * (N + 1);
        auto a = dense;
        for (int k = 0; k < n; ++k) {
            int pivot = k;
            for (int i = k + 1; i < n; ++i)
                if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
            std::swap(a[k], a[pivot]);
            for (int i = k + 1; i < n; ++i) {
                const long double f = a[i][k] / a[k][k];
                for (int j = k; j <= n; ++j) a[i][j] -= f * a[k][j];
            }
        }
        std::vector<long double> x(n);
        for (int i = n - 1; i >= 0; --i) {
            long double s = a[i][n];
            for (int j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
            x[i] = s / a[i][i];
        }
        return x;
    }
    BlockSystem system;
    std::vector<std::vector<long double>> dense;
};

TEST_F(Solver, BlockEliminationAgreesWithADenseSolution) {
    const std::vector<long double> x = DenseSolution();
    ASSERT_EQ(SolveSystem(system, N), FloatingPointFault::None);
    constexpr double Tolerance = 1e-13;  // a well-conditioned system of 82 unknowns
    for (int r = 0; r <= N; ++r) {
        EXPECT_NEAR(system.Rows[r].b[0], static_cast<double>(x[2 * r]), Tolerance) << r;
        EXPECT_NEAR(system.Rows[r].b[1], static_cast<double>(x[2 * r + 1]), Tolerance) << r;
    }
}

TEST_F(Solver, ZeroDiagonalEntryIsADivisionByZero) {
    system.Rows[N].D[0][0] = 0.0;
    EXPECT_EQ(SolveSystem(system, N), FloatingPointFault::DivisionByZero);
}

// Test 1 and Test 2 of the manual: a semi-infinite beam (EI = 25 kNm2/m) on a
// foundation of modulus k = 100 kN/m3, L = (4 EI / k)^(1/4) = 1 m.
class ElasticFoundation : public InTemporaryFolder {};

// The finite differences of 0.025 m and the 10 m beam (e^-10 of the
// semi-infinite solution) are well within this.
constexpr double DisplacementTolerance = 0.01;  // relative
constexpr double MomentTolerance = 0.02;        // relative

TEST_F(ElasticFoundation, ForceAtTheTopGivesTheAnalyticDisplacementAndMoment) {
    auto p = ExampleFile("Test1.qvr");
    auto engine = FreshEngine();
    ComputationObserver quiet;
    ASSERT_TRUE(RunComputation(*p, *engine, quiet).AllConverged(1));
    const ResultsStore& r = engine->Results;
    // w(0) = F L^3 / (2 EI) = 0.2 m, to the right.
    EXPECT_NEAR(r.w[0], 0.2, 0.2 * DisplacementTolerance);
    // |M| = F L exp(-z/L) sin(z/L), largest F L e^(-pi/4) sin(pi/4) = 3.224 kNm/m at 0.785 m.
    int largest = 0;
    for (int i = 0; i <= p->General.NN; ++i) {
        const double z = r.z[i];
        EXPECT_NEAR(std::fabs(r.M[i]), 10.0 * std::exp(-z) * std::fabs(std::sin(z)), 3.224 * MomentTolerance)
            << z;
        if (std::fabs(r.M[i]) > std::fabs(r.M[largest])) largest = i;
    }
    EXPECT_NEAR(std::fabs(r.M[largest]), 3.224, 3.224 * MomentTolerance);
    EXPECT_NEAR(r.z[largest], M_PI / 4.0, M_PI / 4.0 * MomentTolerance);
}

TEST_F(ElasticFoundation, MomentAtTheTopGivesTheAnalyticDisplacement) {
    auto p = ExampleFile("Test2.qvr");
    auto engine = FreshEngine();
    ComputationObserver quiet;
    ASSERT_TRUE(RunComputation(*p, *engine, quiet).AllConverged(1));
    // M(0) = -MA; w(0) = M L^2 / (EI sqrt 2) sin(3 pi / 4) = 0.2 m.
    EXPECT_NEAR(engine->Results.M[0], -10.0, 1e-9);
    EXPECT_NEAR(std::fabs(engine->Results.w[0]), 0.2, 0.2 * DisplacementTolerance);
}

TEST_F(ElasticFoundation, TensionStiffensTheWallAndCompressionSoftensIt) {
    double top[3];
    const double axial[3] = {-30.0, 0.0, 30.0};
    for (int k = 0; k < 3; ++k) {
        auto p = ExampleFile("Test1.qvr");
        p->Axial[1].NA = p->Axial[1].NB = axial[k];
        auto engine = FreshEngine();
        ComputationObserver quiet;
        ASSERT_TRUE(RunComputation(*p, *engine, quiet).AllConverged(1));
        top[k] = engine->Results.w[0];
    }
    EXPECT_GT(top[0], top[1]);
    EXPECT_GT(top[1], top[2]);
    EXPECT_GT(top[2], 0.0);
}

TEST_F(ElasticFoundation, ElementsLongAgainstTheCharacteristicLengthGiveTheModelWarning) {
    struct Case {
        int elements;
        bool warned;
    };
    // h = 1 m: lambda = (2 k h / (4 EI h))^(1/4) = 1.19 / m > 1/h everywhere;
    // h = 0.025 m: lambda = 1.19 / m, far below 1/h = 40 / m.
    for (const Case c : {Case{10, true}, Case{400, false}}) {
        auto p = ExampleFile("Test1.qvr");
        p->General.NN = c.elements;
        auto engine = FreshEngine();
        testing::RecordingObserver observer;
        const ComputationSummary summary = RunComputation(*p, *engine, observer);
        EXPECT_TRUE(summary.AllConverged(1));
        const auto m = observer.Milestones();
        EXPECT_EQ(std::count(m.begin(), m.end(), "model not applicable"), c.warned ? 1 : 0) << c.elements;
        if (c.warned) {
            EXPECT_EQ(m[1], "model not applicable");  // after step 0, and the computation goes on
        }
    }
}

TEST(CheckModel, ZeroStiffnessOfTheWallIsADivisionByZero) {
    auto p = testing::OneLayerProblem(DrySand, 4.0, 10);
    p->Profiles[p->General.NP].EI = 0.0;
    auto engine = FreshEngine();
    ASSERT_EQ(BuildMesh(*p, *engine), FloatingPointFault::None);
    for (int e = 0; e < 10; ++e) ASSERT_EQ(EvaluateSprings(*p, *engine, e, 0), FloatingPointFault::None);
    EXPECT_EQ(CheckModel(*p, *engine).fault, FloatingPointFault::DivisionByZero);
}

}  // namespace
}  // namespace qvr
