// The search for the shortest wall that stands, computed in memory, and its report.
#include "results/min_length.h"

#include "engine/state.h"
#include "model/numbers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace qvr {

namespace {

// Growth of a wall that does not stand at its present length: 0.5, 1, 2, ...
// 32 m longer (the longest about 8 times the length of a usual wall).
constexpr double FirstGrowth = 0.5;  // m
constexpr int GrowthSteps = 7;
// Steps of the scans: down from a standing length, up through the margin.
constexpr int ScanSteps = 16;
// Searches again above a failure in the margin.
constexpr int MarginRestarts = 4;

// Lengths on the millimetre grid, as the datafile holds them ("%12.3f").
double OnGrid(double length) {
    return std::round(length / LengthTolerance) * LengthTolerance;
}
double UpOnGrid(double length) {
    return std::ceil(length / LengthTolerance - 1e-9) * LengthTolerance;
}

// Runs the problem at one length of the wall. The copy and the engine state
// live for the whole search, so a computation allocates nothing.
class Trial : public LengthTest {
public:
    explicit Trial(const ProblemData& problem)
        : problem_(problem), work_(std::make_unique<ProblemData>()),
          engine_(std::make_unique<EngineState>()) {}

    bool Stands(double length) override {
        ComputationSummary summary;
        return Run(length, summary);
    }
    // Whether every loading step converges without a floating-point fault
    // at this length; the summary of the computation in summary.
    bool Run(double length, ComputationSummary& summary) {
        *work_ = problem_;
        const int NL = work_->General.NL;
        work_->Geometry.Z[NL] = length;
        UpdateThickness(*work_);
        UpdateLength(*work_);
        ComputationObserver quiet;
        summary = RunComputation(*work_, *engine_, quiet);
        ++count_;
        return summary.AllConverged(work_->General.NT);
    }
    [[nodiscard]] int count() const { return count_; }

private:
    const ProblemData& problem_;
    std::unique_ptr<ProblemData> work_;
    std::unique_ptr<EngineState> engine_;
    int count_ = 0;
};

// The shortest length known to stand and the longest known to fail below it.
class Bracket {
public:
    explicit Bracket(LengthTest& test) : test_(test) {}
    bool Try(double length) {
        if (test_.Stands(length)) {
            standing = true;
            stands = length;
            return true;
        }
        failing = true;
        fails = length;
        return false;
    }
    bool standing = false;
    double stands = 0;
    bool failing = false;
    double fails = 0;

private:
    LengthTest& test_;
};

// Steps 1 to 3 of the search from start, above the failing length bottom
// (or the floor when bottomFails is false).
LengthSearch Descend(LengthTest& test, double start, double floor, bool bottomFails, double bottom) {
    Bracket b(test);
    if (bottomFails) {
        b.failing = true;
        b.fails = bottom;
    }
    LengthSearch result;
    // 1. A standing length, growing from the start.
    if (!b.Try(start)) {
        for (int k = 0; k < GrowthSteps && !b.standing; ++k)
            b.Try(OnGrid(start + FirstGrowth * std::ldexp(1.0, k)));
        if (!b.standing) {
            result.outcome = MinimumLengthOutcome::NeverStands;
            result.fails = b.fails;
            return result;
        }
    }
    // 2. Down from it in equal steps until a length fails.
    const double lowest = b.failing ? b.fails : floor;
    const double top = b.stands;
    const double step = std::max(LengthTolerance, (top - lowest) / ScanSteps);
    bool failed = false;
    for (int k = 1; !failed; ++k) {
        const double length = OnGrid(top - k * step);
        if (length <= lowest + LengthTolerance / 2) {
            // The lowest length: a failure known already, or the floor to try.
            failed = b.failing || !b.Try(floor);
            break;
        }
        failed = !b.Try(length);
    }
    if (!failed) {
        result.outcome = MinimumLengthOutcome::StandsAtShortest;
        result.stands = b.stands;
        return result;
    }
    // 3. Bisection on the millimetre grid.
    while (b.stands - b.fails > LengthTolerance * (1 + 1e-6)) {
        const double middle = OnGrid((b.fails + b.stands) / 2);
        if (middle <= b.fails || middle >= b.stands) break;
        b.Try(middle);
    }
    result.outcome = MinimumLengthOutcome::Found;
    result.stands = b.stands;
    result.fails = b.fails;
    return result;
}

// Step 4: the first length between the answer and its factored length that
// fails, or 0 when all stand.
double FirstFailureInMargin(LengthTest& test, const LengthRange& range, double answer) {
    if (!range.margin) return 0;
    const double top = FactoredLength(answer, range.excavationDepth, range.factor);
    const double step = std::max(LengthTolerance, (top - answer) / ScanSteps);
    for (int k = 1;; ++k) {
        const double length = std::min(top, OnGrid(answer + k * step));
        if (length <= answer) return 0;
        if (!test.Stands(length)) return length;
        if (length >= top) return 0;
    }
}

// "no convergence in loading step 2", "Floating point overflow in loading step 1"
std::string WhyNot(const ComputationSummary& s, int steps) {
    if (!s.Completed()) return Concat(s.Message(), " in ", s.FaultPlace());
    for (int step = 0; step <= steps; ++step)
        if (!s.steps[step].converged) return Concat("no convergence in loading step ", Int(step));
    return "it stands";
}

std::string Length(double metres) {
    return Concat(Fixed(metres, 0, 3), " m");
}

// Largest moment and the anchor forces of every step.
std::string ForcesAt(const ProblemData& problem, const ComputationSummary& s, double footDepth) {
    const int NT = problem.General.NT;
    const int NL = problem.General.NL;
    int largest = 0;
    for (int step = 1; step <= NT; ++step)
        if (s.steps[step].maxM > s.steps[largest].maxM) largest = step;
    std::string text = Concat("Largest moment: ", Fixed(s.steps[largest].maxM, 0, 3),
                              " kNm/m in loading step ", Int(largest), "\n");
    std::string anchors;
    for (int step = 0; step <= NT; ++step) {
        for (int j = 0; j <= NL; ++j) {
            if (!s.steps[step].hasAnchor[j]) continue;
            const double depth = j == NL ? footDepth : problem.Geometry.Z[j];
            anchors += Concat("  step ", Int(step), ", point ", Int(j), " at ", Length(depth), ": ",
                              Fixed(s.steps[step].anchorForce[j], 0, 3), " kN/m\n");
        }
    }
    text += anchors.empty() ? std::string("No anchors.\n") : Concat("Anchor forces:\n", anchors);
    return text;
}

}  // namespace

DeepestExcavation FindDeepestExcavation(const ProblemData& problem) {
    DeepestExcavation found;
    found.depth = problem.Geometry.Z[0];
    const GeneralData& g = problem.General;
    for (int layer = g.NL; layer >= 1 && !found.any; --layer) {
        for (int side = 0; side < SideCount && !found.any; ++side) {
            for (int step = 0; step <= g.NT && !found.any; ++step) {
                if (problem.Layers[side][step][layer][property::Wd] < ExcavationThreshold) {
                    found.any = true;
                    found.layer = layer;
                    found.depth = problem.Geometry.Z[layer];
                    found.atFoot = layer == g.NL;
                }
            }
        }
    }
    return found;
}

double FactoredLength(double length, double excavationDepth, double factor) {
    return UpOnGrid(excavationDepth + factor * (length - excavationDepth));
}

LengthSearch SearchShortestLength(LengthTest& test, const LengthRange& range) {
    LengthSearch result = Descend(test, std::max(range.present, range.floor), range.floor, false, 0);
    for (int restart = 0; restart < MarginRestarts && result.outcome != MinimumLengthOutcome::NeverStands;
         ++restart) {
        const double failure = FirstFailureInMargin(test, range, result.stands);
        if (failure == 0) return result;
        const LengthSearch above = Descend(test, failure, range.floor, true, failure);
        if (above.outcome == MinimumLengthOutcome::NeverStands) {
            result.marginFails = failure;
            return result;
        }
        result = above;
    }
    if (result.outcome != MinimumLengthOutcome::NeverStands)
        result.marginFails = FirstFailureInMargin(test, range, result.stands);
    return result;
}

MinimumLengthResult FindMinimumLength(const ProblemData& problem, double factor) {
    MinimumLengthResult result;
    const GeneralData& g = problem.General;
    const int NL = std::clamp(g.NL, 1, MaxLayers);
    result.presentLength = problem.Geometry.Z[NL];
    result.excavation = FindDeepestExcavation(problem);
    result.factor = factor;

    Trial trial(problem);
    LengthRange range;
    range.present = result.presentLength;
    range.floor = UpOnGrid(problem.Geometry.Z[NL - 1] + LengthTolerance);
    range.margin = !result.excavation.atFoot && factor > 1;
    range.excavationDepth = result.excavation.depth;
    range.factor = factor;
    const LengthSearch search = SearchShortestLength(trial, range);

    // The search keeps lengths only; the computations worth showing run again.
    result.outcome = search.outcome;
    result.length = search.stands;
    result.failedLength = search.fails;
    result.marginFails = search.marginFails;
    if (search.outcome != MinimumLengthOutcome::StandsAtShortest)
        (void)trial.Run(result.failedLength, result.atFailedLength);
    if (search.outcome != MinimumLengthOutcome::NeverStands) {
        (void)trial.Run(result.length, result.atLength);
        if (!result.excavation.atFoot) {
            result.factorApplies = true;
            result.factoredLength = FactoredLength(result.length, result.excavation.depth, factor);
            result.factoredStands = trial.Run(result.factoredLength, result.atFactoredLength);
        }
    }
    result.computations = trial.count();
    return result;
}

std::string MinimumLengthReport(const ProblemData& problem, const MinimumLengthResult& r) {
    const int NT = problem.General.NT;
    const int NL = problem.General.NL;
    std::string text;
    switch (r.outcome) {
    case MinimumLengthOutcome::NeverStands:
        return Concat("No wall up to ", Length(r.failedLength), " stands: at ", Length(r.failedLength), ", ",
                      WhyNot(r.atFailedLength, NT), ".\n", "Present length: ", Length(r.presentLength), "\n");
    case MinimumLengthOutcome::StandsAtShortest:
        text = Concat("Every length tried stands, down to ", Length(r.length), ",\n", "where layer ", Int(NL),
                      " is 1 mm thick.\n");
        break;
    case MinimumLengthOutcome::Found:
        text = Concat("Minimum length of the wall: ", Length(r.length), "\n", "(", Length(r.failedLength),
                      " does not stand: ", WhyNot(r.atFailedLength, NT), ")\n");
        break;
    }
    if (r.marginFails > 0)
        text += Concat("Caution: a longer wall of ", Length(r.marginFails), " does not stand.\n");
    text += Concat("Present length: ", Length(r.presentLength), "\n\n");
    text += Concat("At ", Length(r.length), ":\n", ForcesAt(problem, r.atLength, r.length), "\n");

    const DeepestExcavation& e = r.excavation;
    if (!e.any) {
        text += Concat("No layer is excavated: the embedment is the whole wall below its top at ",
                       Length(e.depth), ".\n");
    } else if (e.atFoot) {
        text += Concat("Layer ", Int(e.layer), ", the deepest, is excavated in a loading step:\n",
                       "there is no embedment below the excavation to apply a factor to.\n");
        return text;
    } else {
        text += Concat("Deepest excavation: ", Length(e.depth), " (bottom of layer ", Int(e.layer), ")\n");
    }
    text += Concat("Embedment below it: ", Length(r.length - e.depth), "\n");
    text +=
        Concat("Length for a factor ", Fixed(r.factor, 0, 2), " on the embedment: ", Length(r.factoredLength),
               r.factoredStands ? std::string(" (stands)")
                                : Concat(" (does not stand: ", WhyNot(r.atFactoredLength, NT), ")"),
               "\n");
    return text;
}

}  // namespace qvr
