// The beam system: the mesh, the solver against a dense elimination, the analytic beam on an elastic
// foundation.
#include "engine/beam.h"

#include "engine/compute.h"
#include "engine/soil.h"
#include "model/edits.h"
#include "tests/support/engine_test_support.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

using test::ExampleFile;
using test::FreshEngine;
using test::InTemporaryFolder;

constexpr double DrySand[PropertyCount] = {16.0, 20.0, 100.0, 0.0, 0.0, 0.0, 1.0 / 3.0, 3.0, 1.0, 0.02};
constexpr double DepthTolerance = 1e-12;  // m, sums of a few spacings

std::unique_ptr<ProblemData> Layered(std::initializer_list<double> bottoms, int elements) {
    auto p = test::OneLayerProblem(DrySand, 1.0, elements);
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

// The block rows of nodes 0..N as one dense matrix with the right-hand side
// as its last column, solved with partial pivoting in long double.
using DenseMatrix = std::vector<std::vector<long double>>;

DenseMatrix Dense(const BlockSystem& system, int N) {
    DenseMatrix dense(2 * (N + 1), std::vector<long double>(2 * (N + 1) + 1, 0.0L));
    for (int r = 0; r <= N; ++r) {
        const BlockRow& row = system.Rows[r];
        for (int a = 0; a < 2; ++a) {
            for (int c = 0; c < 2; ++c) {
                dense[2 * r + a][2 * r + c] = row.D[a][c];
                if (r > 0) dense[2 * r + a][2 * (r - 1) + c] = row.L[a][c];
                if (r < N) dense[2 * r + a][2 * (r + 1) + c] = row.U[a][c];
            }
            dense[2 * r + a][2 * (N + 1)] = row.b[a];
        }
    }
    return dense;
}

std::vector<long double> DenseSolution(DenseMatrix a) {
    const int n = static_cast<int>(a.size());
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
        std::swap(a[k], a[pivot]);
        for (int i = k + 1; i < n; ++i) {
            if (a[i][k] == 0.0L) continue;  // outside the band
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

// Random diagonally dominant block rows.
class Solver : public ::testing::Test {
protected:
    static constexpr int N = 40;
    void SetUp() override {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        for (int r = 0; r <= N; ++r) {
            BlockRow& row = system.Rows[r];
            for (int a = 0; a < 2; ++a) {
                for (int c = 0; c < 2; ++c) {
                    row.D[a][c] = u(rng) + (a == c ? 6.0 : 0.0);
                    if (r > 0) row.L[a][c] = u(rng);
                    if (r < N) row.U[a][c] = u(rng);
                }
                row.b[a] = u(rng) * 10.0;
            }
        }
    }
    [[nodiscard]] std::vector<long double> DenseSolution() const {
        return qvr::DenseSolution(Dense(system, N));
    }
    BlockSystem system;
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

TEST_F(Solver, ZeroDiagonalEntryOfARegularSystemIsSolvedWithPivoting) {
    // The bottom row of a wall whose toe element has both springs plastic:
    // its first diagonal entry is exactly zero, the system stays regular.
    system.Rows[N].D[0][0] = 0.0;
    const BlockSystem assembled = system;
    const std::vector<long double> x = DenseSolution();
    auto band = std::make_unique<BandSystem>();
    const PivotedSolution solved = SolveSystemWithPivoting(system, N, *band);
    ASSERT_EQ(solved.fault, FloatingPointFault::None);
    EXPECT_GT(solved.reciprocalCondition, 1e3 * SingularCondition);
    constexpr double Tolerance = 1e-12;  // 82 unknowns, one pivot taken from a row below
    for (int r = 0; r <= N; ++r) {
        EXPECT_NEAR(system.Rows[r].b[0], static_cast<double>(x[2 * r]), Tolerance) << r;
        EXPECT_NEAR(system.Rows[r].b[1], static_cast<double>(x[2 * r + 1]), Tolerance) << r;
        // Only the right-hand side takes the solution.
        EXPECT_EQ(system.Rows[r].D[0][1], assembled.Rows[r].D[0][1]);
        EXPECT_EQ(system.Rows[r].L[1][0], assembled.Rows[r].L[1][0]);
    }
}

TEST_F(Solver, ASystemSingularWithPivotingIsADivisionByZero) {
    // Two rows equal, or equal but for rounding: the wall is a mechanism
    // whatever the order of elimination; rounding leaves a pivot that is not
    // exactly zero, but the condition estimate sees the singular system.
    for (const double rounding : {0.0, 4e-16}) {
        BlockSystem mechanism = system;
        BlockRow& row = mechanism.Rows[N];
        row.D[1][0] = row.D[0][0] * (1.0 + rounding);
        row.D[1][1] = row.D[0][1];
        row.L[1][0] = row.L[0][0];
        row.L[1][1] = row.L[0][1] * (1.0 - rounding);
        auto band = std::make_unique<BandSystem>();
        const PivotedSolution solved = SolveSystemWithPivoting(mechanism, N, *band);
        EXPECT_EQ(solved.fault, FloatingPointFault::DivisionByZero) << rounding;
        EXPECT_LT(solved.reciprocalCondition, SingularCondition) << rounding;
    }
}

// Ex4 (two anchor levels, dug to 8 m) is shortened until little embedment is
// left: its toe springs go plastic on both sides, so the bottom rows lose
// their diagonal and the elimination alone would fail walls that stand.
class ShortWall : public InTemporaryFolder, public ::testing::WithParamInterface<double> {};

// Before each solution of the last step, the system that pass assembles, kept
// with what the elimination alone and a dense solve make of it.
class LastStepSystems : public ComputationObserver {
public:
    LastStepSystems(const ProblemData& problem, const EngineState& engine)
        : problem_(problem), engine_(engine) {}
    void StepStarted(int step) override { step_ = step; }
    void PlasticSpringsCounted(int) override {
        if (step_ != problem_.General.NT) return;
        const int NN = problem_.General.NN;
        auto copy = std::make_unique<EngineState>(engine_);
        ASSERT_EQ(AssembleSystem(problem_, *copy, step_), FloatingPointFault::None);
        toePlastic = copy->Springs.StateLeft[NN - 1] != SpringElastic &&
                     copy->Springs.StateRight[NN - 1] != SpringElastic;
        dense = DenseSolution(Dense(copy->System, NN));
        eliminationFailed = SolveSystem(copy->System, NN) != FloatingPointFault::None;
        ClearFaultFlags();
    }
    bool toePlastic = false, eliminationFailed = false;
    std::vector<long double> dense;  // (M0, w0, M1, w1, ...) of the last pass

private:
    const ProblemData& problem_;
    const EngineState& engine_;
    int step_ = -1;
};

TEST_P(ShortWall, WithBothToeSpringsPlasticStandsAndAgreesWithADenseSolve) {
    auto p = ExampleFile("Ex4.qvr");
    ASSERT_TRUE(EditWallLength(*p, GetParam()).stored);
    auto engine = FreshEngine();
    LastStepSystems systems(*p, *engine);
    const ComputationSummary summary = RunComputation(*p, *engine, systems);
    ASSERT_TRUE(summary.AllConverged(p->General.NT)) << summary.Message();
    EXPECT_TRUE(systems.toePlastic);
    EXPECT_TRUE(systems.eliminationFailed);
    // The dense solve in long double and the banded LU agree to the rounding
    // of a system of 562 unknowns whose entries span ten orders of magnitude.
    constexpr double RelativeTolerance = 1e-9;
    double largestW = 0.0, largestM = 0.0;
    for (int r = 0; r <= p->General.NN; ++r) {
        largestM = std::max(largestM, std::fabs(engine->Results.M[r]));
        largestW = std::max(largestW, std::fabs(engine->Results.w[r]));
    }
    for (int r = 0; r <= p->General.NN; ++r) {
        EXPECT_NEAR(engine->Results.M[r], static_cast<double>(systems.dense[2 * r]),
                    RelativeTolerance * largestM);
        EXPECT_NEAR(engine->Results.w[r], static_cast<double>(systems.dense[2 * r + 1]),
                    RelativeTolerance * largestW);
    }
}
INSTANTIATE_TEST_SUITE_P(Ex4, ShortWall, ::testing::Values(8.05, 9.0, 10.0, 10.5));

class Mechanism : public InTemporaryFolder {};

TEST_F(Mechanism, AWallWithoutSoilFaultsWithPivotingToo) {
    // No soil on either side, no anchor: nothing holds the wall, the system
    // is singular with pivoting too.
    auto p = ExampleFile("Test1.qvr");
    for (int side = 0; side < SideCount; ++side)
        for (int s = 0; s <= MaxStep; ++s)
            for (int j = 1; j <= MaxLayers; ++j) {
                p->Layers[side][s][j][property::Wd] = 0.0;
                ApplyExcavationRule(p->Layers[side][s][j]);
            }
    auto engine = FreshEngine();
    ComputationObserver quiet;
    const ComputationSummary summary = RunComputation(*p, *engine, quiet);
    EXPECT_FALSE(summary.Completed());
    EXPECT_EQ(summary.fault, FloatingPointFault::DivisionByZero);
    EXPECT_EQ(summary.faultStep, 1);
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
    EXPECT_NEAR(engine->Results.M[0], -10.0, tolerance::TwoRoutes);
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
        test::RecordingObserver observer;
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
    auto p = test::OneLayerProblem(DrySand, 4.0, 10);
    p->Profiles[p->General.NP].EI = 0.0;
    auto engine = FreshEngine();
    ASSERT_EQ(BuildMesh(*p, *engine), FloatingPointFault::None);
    for (int e = 0; e < 10; ++e) ASSERT_EQ(EvaluateSprings(*p, *engine, e, 0), FloatingPointFault::None);
    EXPECT_EQ(CheckModel(*p, *engine).fault, FloatingPointFault::DivisionByZero);
}

}  // namespace
}  // namespace qvr
