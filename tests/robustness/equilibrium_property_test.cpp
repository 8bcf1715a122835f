// Equilibrium of every converged loading step of generated walls: random but
// physical layers, excavation stages, anchors, given forces, axial forces and
// top moments, from a fixed seed.
#include "engine/anchors.h"
#include "engine/compute.h"
#include "engine/soil.h"
#include "model/edits.h"
#include "tests/engine/example_problems.h"
#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace qvr {
namespace {

// Uniform numbers from the generator's raw output, so that the problems are
// the same with every standard library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    double Real(double low, double high) {
        return low + (high - low) * (static_cast<double>(engine_()) / 4294967296.0);
    }
    int Int(int low, int high) {
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }
    bool Chance(double p) { return Real(0.0, 1.0) < p; }

private:
    std::mt19937 engine_;
};

// A wall retaining soil on the right, excavated on the left one layer per
// step, with an anchor from the right, sometimes one from the left, given
// forces at the top, axial forces and a top moment.
std::unique_ptr<ProblemData> GenerateWall(Dice& dice) {
    auto p = StartupProblem();
    GeneralData& g = p->General;
    g.NL = dice.Int(2, 5);
    g.NT = dice.Int(1, std::min(4, g.NL - 1));
    g.NN = dice.Int(std::max(MinElements, 2 * g.NL), 160);
    g.NP = dice.Int(1, MaxProfiles);
    p->Profiles[g.NP].EI = dice.Real(20000.0, 200000.0);
    const double length = dice.Real(6.0, 14.0);
    // The excavation stages reach at most 45 % of the wall, below them the embedment.
    double z = 0.0;
    for (int j = 1; j < g.NL; ++j) p->Geometry.Z[j] = z += dice.Real(0.3, 0.45 * length / (g.NL - 1));
    // The layers above reach at most 45 % of the wall, so its length is never refused.
    if (!EditWallLength(*p, length).stored) ADD_FAILURE() << "length " << length << " refused";

    const double zw = dice.Real(0.0, length + 2.0);
    for (int j = 1; j <= g.NL; ++j) {
        double soil[PropertyCount];
        soil[property::Wd] = dice.Real(15.0, 19.0);
        soil[property::Ws] = dice.Real(18.0, 21.0);
        soil[property::Zw] = zw;
        soil[property::Cap] = dice.Chance(0.3) ? dice.Real(0.0, 0.5) : 0.0;
        soil[property::q] = j == 1 && dice.Chance(0.5) ? dice.Real(0.0, 30.0) : 0.0;
        soil[property::c] = dice.Chance(0.3) ? dice.Real(0.0, 10.0) : 0.0;
        soil[property::Ka] = dice.Real(0.2, 0.45);
        soil[property::Kp] = dice.Real(2.5, 5.0);
        soil[property::Kn] = dice.Real(soil[property::Ka], 0.7);
        soil[property::Dw] = dice.Real(0.005, 0.04);
        for (int side = 0; side < SideCount; ++side)
            for (int s = 0; s <= MaxStep; ++s) std::copy(soil, soil + PropertyCount, p->Layers[side][s][j]);
    }
    for (int s = 1; s <= MaxStep; ++s) {
        for (int j = 1; j <= std::min(s, g.NL - 1); ++j) {
            double(&v)[PropertyCount] = p->Layers[Index(Side::Left)][s][j];
            v[property::Wd] = 0.0;
            ApplyExcavationRule(v);
        }
    }

    for (int s = 0; s <= MaxStep; ++s)
        for (int k = 0; k <= MaxPoint; ++k) p->Anchors[s][k] = AnchorEntry{0.0, 0.0, 1.0};
    if (g.NL > 2 || dice.Chance(0.5)) {
        const int point = dice.Int(1, g.NL - 1);
        const int from = dice.Int(1, g.NT);
        const double fa = dice.Real(50.0, 300.0) * (dice.Chance(0.2) ? -1.0 : 1.0);  // a file may hold -Fa
        const double dw = -dice.Real(0.005, 0.03);
        for (int s = from; s <= MaxStep; ++s) p->Anchors[s][point] = AnchorEntry{0.0, fa, dw};
    }
    if (dice.Chance(0.3)) {  // a strut from the left at the top, often slack
        for (int s = 1; s <= MaxStep; ++s) p->Anchors[s][0] = AnchorEntry{0.0, dice.Real(20.0, 100.0), 0.01};
    }
    for (int s = 1; s <= MaxStep; ++s) {
        if (dice.Chance(0.4)) p->Anchors[s][0].Fx = dice.Real(-20.0, 20.0);
        const double NA = dice.Real(-150.0, 150.0);  // half the walls with a constant axial force
        const double NB = dice.Chance(0.5) ? NA : dice.Real(-150.0, 150.0);
        p->Axial[s] = AxialEntry{NA, NB, dice.Chance(0.5) ? dice.Real(-20.0, 20.0) : 0.0};
    }
    return p;
}

// The horizontal effective stress of a spring whose elastic branch gives
// trial: bounded by the active and passive limits.
double SpringStress(const SpringLimits& l, double trial) {
    if (l.Sp - l.Sa < StressTolerance) return l.Sa;
    return std::clamp(trial, l.Sa, l.Sp);
}

// The force of the anchor (and given force) of point j on the wall, from its
// force law at displacement w.
double PointForce(const AnchorEntry& a, double wp, double w) {
    const double fa = std::fabs(a.Fa);
    if (fa < AnchorThreshold) return a.Fx;
    const double stroke = std::max(std::fabs(a.Dw), SmallestAnchorStroke);
    const double stretch = a.Dw >= 0.0 ? w - wp : wp - w;  // towards the anchor's yield
    const double force = fa * std::clamp(stretch / stroke, 0.0, 1.0);
    return a.Dw >= 0.0 ? a.Fx - force : a.Fx + force;
}

// Solution accuracy of the elimination in double precision over at most 160
// elements: residual forces observed stay below 1e-13 of the largest shear
// force; 1e-9 leaves a wide margin without hiding a missing force.
constexpr double RelativeAccuracy = 1e-9;
// A spring stays elastic up to 0.001 kPa beyond its limit, an anchor up to
// 0.00001 m beyond its stroke; the force laws above clamp exactly, so their
// sum may differ from the engine's by these margins.
constexpr double SpringMarginPerMetre = 2.0 * StressTolerance;  // kN/m per m of wall, both sides

// Checks each converged step after 0 while its solution, springs and shifts
// are those it converged with: when its results are handed on.
class EquilibriumChecker : public ComputationObserver {
public:
    EquilibriumChecker(const ProblemData& problem, const EngineState& engine)
        : problem_(problem), engine_(engine) {}
    void StepStarted(int step) override { step_ = step; }
    void StepResultsReady(int step, const StepResults&) override {
        if (step == 0) return;
        ++checkedSteps;
        SCOPED_TRACE("step " + std::to_string(step_));
        const int NN = problem_.General.NN;
        const ResultsStore& r = engine_.Results;
        double maxQ = 0.0, maxM = 0.0;
        for (int i = 0; i <= NN; ++i) {
            maxQ = std::max({maxQ, std::fabs(r.QMinus[i]), std::fabs(r.QPlus[i])});
            maxM = std::max(maxM, std::fabs(r.M[i]));
        }
        // The equations carry N d2w/dz2 with the axial force of the node, so
        // where N changes along the wall the lateral forces balance the
        // lateral share of that change, the sum of dN times the slope of each
        // element; with NA = NB it is zero.
        const AxialEntry& axial = problem_.Axial[step_];
        double axialShare = 0.0;
        for (int e = 0; e < NN; ++e) {
            const double dN = (axial.NB - axial.NA) * (r.z[e + 1] - r.z[e]) / r.z[NN];
            axialShare += dN * (r.w[e + 1] - r.w[e]) / (r.z[e + 1] - r.z[e]);
        }
        const double MA = axial.MA;
        EXPECT_NEAR(r.QPlus[NN], axialShare, RelativeAccuracy * maxQ);
        EXPECT_NEAR(r.M[0], -MA, RelativeAccuracy * std::max(maxM, 1.0));
        EXPECT_NEAR(r.M[NN], 0.0, RelativeAccuracy * std::max(maxM, 1.0));

        // The lateral forces from the force laws: soil of every element, both sides, and the points.
        double sum = 0.0, margin = SpringMarginPerMetre * r.z[NN];
        for (int e = 0; e < NN; ++e) {
            const double h = r.z[e + 1] - r.z[e];
            const double wm = (r.w[e] + r.w[e + 1]) / 2.0;
            const double zm = (r.z[e] + r.z[e + 1]) / 2.0;
            const SpringLimits left = ComputeStressLimits(problem_, Side::Left, step_, zm).limits;
            const SpringLimits right = ComputeStressLimits(problem_, Side::Right, step_, zm).limits;
            const double sLeft = SpringStress(left, left.Sn - left.k * (wm - engine_.Springs.wl[e]));
            const double sRight = SpringStress(right, right.Sn + right.k * (wm - engine_.Springs.wr[e]));
            sum += ((sLeft + left.p) - (sRight + right.p)) * h;
        }
        for (int j = 0; j <= problem_.General.NL; ++j) {
            const AnchorEntry& a = problem_.Anchors[step_][j];
            sum += PointForce(a, engine_.Anchors.wp[j], r.w[engine_.PointNode[j]]);
            if (std::fabs(a.Fa) >= AnchorThreshold)
                margin += std::fabs(a.Fa) * AnchorDisplacementMargin /
                          std::max(std::fabs(a.Dw), SmallestAnchorStroke);
        }
        EXPECT_NEAR(sum, axialShare, RelativeAccuracy * maxQ + margin);
    }
    int checkedSteps = 0;

private:
    const ProblemData& problem_;
    const EngineState& engine_;
    int step_ = -1;
};

class GeneratedWalls : public test::InTemporaryFolder {};

TEST_F(GeneratedWalls, EveryConvergedStepIsInEquilibrium) {
    constexpr int Walls = 40;
    Dice dice(20261222);
    auto engine = test::FreshEngine();
    int steps = 0, converged = 0;
    for (int n = 0; n < Walls; ++n) {
        SCOPED_TRACE("wall " + std::to_string(n));
        auto p = GenerateWall(dice);
        EquilibriumChecker checker(*p, *engine);
        const ComputationSummary s = RunComputation(*p, *engine, checker);
        ASSERT_TRUE(s.Completed()) << s.Message();
        int convergedHere = 0;
        for (int step = 1; step <= p->General.NT; ++step) convergedHere += s.steps[step].converged ? 1 : 0;
        EXPECT_EQ(checker.checkedSteps, convergedHere);
        converged += convergedHere;
        steps += p->General.NT;
    }
    // Most generated walls stand; the property must not hold vacuously.
    EXPECT_GE(converged, steps * 3 / 4) << converged << " of " << steps << " steps converged";
}

}  // namespace
}  // namespace qvr
