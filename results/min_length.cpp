// The search for the shortest wall that stands, computed in memory, and its report.
#include "results/min_length.h"

#include "engine/state.h"
#include "model/edits.h"
#include "model/numbers.h"
#include "results/parallel_analysis.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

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

// The threads of an arena asked for threads threads (0: every core the
// process may use).
int ArenaThreads(int threads) {
    return threads > 0 ? threads : study::TaskArena(0).Threads();
}

// Runs the problem at lengths of the wall on a task arena, each thread on a
// copy and an engine state of its own made once for the whole search, so a
// computation allocates nothing. Every length computed is kept with its
// summary: a length asked again, by a scan that looked ahead or by the
// results shown at the end, is not computed again.
class Trial : public LengthTest {
public:
    Trial(const ProblemData& problem, int threads)
        : problem_(problem), arena_(SearchWidth(ArenaThreads(threads))) {}

    bool Stands(double length) override {
        bool stands = false;
        StandAll({&length, 1}, {&stands, 1});
        return stands;
    }
    [[nodiscard]] int Width() const override { return arena_.Threads(); }
    [[nodiscard]] bool Known(double length) const override { return Find(length) != nullptr; }
    void StandAll(std::span<const double> lengths, std::span<bool> stands) override {
        missing_.clear();
        for (const double length : lengths)
            if (Find(length) == nullptr &&
                std::find(missing_.begin(), missing_.end(), length) == missing_.end())
                missing_.push_back(length);
        const std::size_t first = computed_.size();
        computed_.resize(first + missing_.size());
        for (std::size_t k = 0; k < missing_.size(); ++k) computed_[first + k].length = missing_[k];
        const int NT = problem_.General.NT;
        (void)arena_.Run(static_cast<int>(missing_.size()), nullptr, [&](study::Workspace& workspace, int k) {
            Computed& c = computed_[first + static_cast<std::size_t>(k)];
            c.summary = workspace.Compute(problem_, [&](ProblemData& copy) {
                // The search never goes below the floor (the deepest layer 1 mm
                // thick), so the edit is never refused.
                [[maybe_unused]] const EditResult edit = EditWallLength(copy, c.length);
                assert(edit.stored);
            });
            c.stands = c.summary.AllConverged(NT);
        });
        for (std::size_t i = 0; i < lengths.size(); ++i) stands[i] = Find(lengths[i])->stands;
    }
    // Whether every loading step converges without a floating-point fault
    // at this length; the summary of the computation in summary.
    bool Run(double length, ComputationSummary& summary) {
        (void)Stands(length);
        const Computed& c = *Find(length);
        summary = c.summary;
        return c.stands;
    }
    // A computation made elsewhere of the problem at this length.
    void Seed(double length, const ComputationSummary& summary) {
        computed_.push_back({length, summary.AllConverged(problem_.General.NT), summary});
        ++seeded_;
    }
    // The lengths this search computed itself.
    [[nodiscard]] int count() const { return static_cast<int>(computed_.size()) - seeded_; }

private:
    struct Computed {
        double length = 0;
        bool stands = false;
        ComputationSummary summary;
    };
    const Computed* Find(double length) const {
        for (const Computed& c : computed_)
            if (c.length == length) return &c;
        return nullptr;
    }
    const ProblemData& problem_;
    study::TaskArena arena_;
    std::deque<Computed> computed_;
    std::vector<double> missing_;
    int seeded_ = 0;
};

// The shortest length known to stand and the longest known to fail below it.
class Bracket {
public:
    explicit Bracket(LengthTest& test) : test_(test) {}
    void Record(double length, bool stood) {
        if (stood) {
            standing = true;
            this->stands = length;
        } else {
            failing = true;
            fails = length;
        }
    }
    bool Try(double length) {
        const bool stood = test_.Stands(length);
        Record(length, stood);
        return stood;
    }
    // Tries lengths in their order until one stands (until, true) or fails
    // (false), asking the test for as many at once as it computes at once;
    // what it finds is what trying them one at a time finds. Returns the
    // index of that length, or lengths.size() when there is none. A round
    // takes the lengths known already without counting them, so the
    // lengths asked ahead of a scan do not cost it a round of its own.
    std::size_t TryUntil(std::span<const double> lengths, bool until) {
        const std::size_t width = static_cast<std::size_t>(std::max(1, test_.Width()));
        const auto found = std::make_unique<bool[]>(lengths.size());
        for (std::size_t from = 0, n = 0; from < lengths.size(); from += n) {
            std::size_t fresh = 0;
            for (n = 0; from + n < lengths.size(); ++n) {
                if (test_.Known(lengths[from + n])) continue;
                if (fresh == width) break;
                ++fresh;
            }
            test_.StandAll(lengths.subspan(from, n), {found.get(), n});
            for (std::size_t i = 0; i < n; ++i) {
                Record(lengths[from + i], found[i]);
                if (found[i] == until) return from + i;
            }
        }
        return lengths.size();
    }
    bool standing = false;
    double stands = 0;
    bool failing = false;
    double fails = 0;

private:
    LengthTest& test_;
};

// The bisection from (fails, stands) on the millimetre grid.
bool Bisects(double fails, double stands) {
    return stands - fails > LengthTolerance * (1 + 1e-6);
}
// The lengths the bisection from (fails, stands) tries in its next levels,
// whatever they give, as a tree: each middle with the middle tried next
// when it stands (in the lower half) and when it fails (the upper half).
struct BisectionNode {
    double length = 0;
    int whenStands = -1;
    int whenFails = -1;
};
int BisectionTree(double fails, double stands, int levels, std::vector<BisectionNode>& tree) {
    if (levels == 0 || !Bisects(fails, stands)) return -1;
    const double middle = OnGrid((fails + stands) / 2);
    if (middle <= fails || middle >= stands) return -1;
    const int node = static_cast<int>(tree.size());
    tree.push_back({middle, -1, -1});
    const int lower = BisectionTree(fails, middle, levels - 1, tree);
    tree[static_cast<std::size_t>(node)].whenStands = lower;
    const int upper = BisectionTree(middle, stands, levels - 1, tree);
    tree[static_cast<std::size_t>(node)].whenFails = upper;
    return node;
}
// The levels of the bisection computed at once: a tree of at most
// 2^levels - 1 lengths, no more than the test computes at once.
int BisectionLevels(int width) {
    int levels = 1;
    while ((2 << levels) - 1 <= width) ++levels;
    return levels;
}

// How many bisections on the millimetre grid take (fails, stands) to
// LengthTolerance: each halves the millimetres between them, rounding up.
int BisectionSteps(double fails, double stands) {
    auto millimetres = static_cast<long long>(std::llround((stands - fails) / LengthTolerance));
    int steps = 0;
    for (; millimetres > 1; ++steps) millimetres = (millimetres + 1) / 2;
    return std::max(1, steps);
}

// The lengths of step 2 down from top, above lowest (not included).
void ScanDown(double top, double lowest, std::vector<double>& lengths) {
    const double step = std::max(LengthTolerance, (top - lowest) / ScanSteps);
    lengths.clear();
    for (int k = 1;; ++k) {
        const double length = OnGrid(top - k * step);
        if (length <= lowest + LengthTolerance / 2) break;
        lengths.push_back(length);
    }
}

// The lengths of step 4 up from answer, through the margin.
void ScanMargin(const LengthRange& range, double answer, std::vector<double>& lengths) {
    lengths.clear();
    if (!range.margin) return;
    const double top = FactoredLength(answer, range.excavationDepth, range.factor);
    const double step = std::max(LengthTolerance, (top - answer) / ScanSteps);
    for (int k = 1;; ++k) {
        const double length = std::min(top, OnGrid(answer + k * step));
        if (length <= answer) break;
        lengths.push_back(length);
        if (length >= top) break;
    }
}

// Steps 1 to 3 of the search from start, above the failing length bottom
// (or the floor when bottomFails is false). A test that computes several
// lengths at once is also asked, with the lengths the search needs next,
// for lengths it may need after them (a test computing many at once keeps
// what it computed): with the start the first lengths down from it, with
// the last level of the bisection the first lengths of the margin above
// each answer it can give.
LengthSearch Descend(LengthTest& test, const LengthRange& range, double start, bool bottomFails,
                     double bottom) {
    const double floor = range.floor;
    const std::size_t width = static_cast<std::size_t>(std::max(1, test.Width()));
    std::vector<double> ahead;
    if (width > 1) {
        ScanDown(start, bottomFails ? bottom : floor, ahead);
        if (!bottomFails) ahead.push_back(floor);
        ahead.insert(ahead.begin(), start);
        ahead.resize(std::min(ahead.size(), width));
        const auto ignored = std::make_unique<bool[]>(ahead.size());
        test.StandAll(ahead, {ignored.get(), ahead.size()});
    }
    Bracket b(test);
    if (bottomFails) {
        b.failing = true;
        b.fails = bottom;
    }
    LengthSearch result;
    std::vector<double> lengths;
    // 1. A standing length, growing from the start.
    if (!b.Try(start)) {
        for (int k = 0; k < GrowthSteps; ++k)
            lengths.push_back(OnGrid(start + FirstGrowth * std::ldexp(1.0, k)));
        (void)b.TryUntil(lengths, true);
        if (!b.standing) {
            result.outcome = MinimumLengthOutcome::NeverStands;
            result.fails = b.fails;
            return result;
        }
    }
    // 2. Down from it in equal steps until a length fails: the lowest length
    // is a failure known already, or the floor to try.
    ScanDown(b.stands, b.failing ? b.fails : floor, lengths);
    const bool knownFailure = b.failing;
    if (!knownFailure) lengths.push_back(floor);
    const bool failed = b.TryUntil(lengths, false) < lengths.size() || knownFailure;
    if (!failed) {
        result.outcome = MinimumLengthOutcome::StandsAtShortest;
        result.stands = b.stands;
        return result;
    }
    // 3. Bisection on the millimetre grid, as many levels at once as the
    // test computes lengths at once, but no more than keep the count of
    // rounds: 9 levels to go at 4 a round take 3 rounds, and so do 3 a round
    // with half the lengths.
    const int most = BisectionLevels(test.Width());
    std::vector<BisectionNode> tree;
    while (Bisects(b.fails, b.stands)) {
        const int remaining = BisectionSteps(b.fails, b.stands);
        const int rounds = (remaining + most - 1) / most;
        const int levels = std::min(most, (remaining + rounds - 1) / rounds);
        tree.clear();
        if (BisectionTree(b.fails, b.stands, levels, tree) < 0) break;
        lengths.clear();
        for (const BisectionNode& node : tree) lengths.push_back(node.length);
        const std::size_t nodes = tree.size();
        // The last level: the answer is one of the standing lengths known
        // then, so the first lengths of the margin above each join it.
        std::vector<BisectionNode> deeper;
        if (range.margin && lengths.size() < width &&
            BisectionTree(b.fails, b.stands, levels + 1, deeper) >= 0 && deeper.size() == nodes) {
            std::vector<double> answers(lengths);
            answers.push_back(b.stands);
            const std::size_t each = (width - nodes) / answers.size();
            for (const double answer : answers) {
                ScanMargin(range, answer, ahead);
                for (std::size_t k = 0; k < each && k < ahead.size(); ++k)
                    if (std::find(lengths.begin(), lengths.end(), ahead[k]) == lengths.end())
                        lengths.push_back(ahead[k]);
            }
        }
        const auto found = std::make_unique<bool[]>(lengths.size());
        test.StandAll(lengths, {found.get(), lengths.size()});
        // Down the tree along what its lengths gave.
        for (int node = 0; node >= 0;) {
            const std::size_t n = static_cast<std::size_t>(node);
            b.Record(tree[n].length, found[n]);
            node = found[n] ? tree[n].whenStands : tree[n].whenFails;
        }
    }
    result.outcome = MinimumLengthOutcome::Found;
    result.stands = b.stands;
    result.fails = b.fails;
    return result;
}

// Step 4: the first length between the answer and its factored length that
// fails, or 0 when all stand.
double FirstFailureInMargin(LengthTest& test, const LengthRange& range, double answer) {
    std::vector<double> lengths;
    ScanMargin(range, answer, lengths);
    Bracket b(test);
    const std::size_t failure = b.TryUntil(lengths, false);
    return failure < lengths.size() ? lengths[failure] : 0;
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

int SearchWidth(int threads) {
    // A scan of 16 steps and the floor takes ceil(17 / width) rounds, the
    // bisection L levels a round on 2^L - 1 lengths; up to a whole scan each
    // width also changes what is asked ahead. Between those widths the extra
    // threads only compute more lengths.
    constexpr int WholeScan = ScanSteps + 1;
    if (threads <= WholeScan) return std::max(1, threads);
    if (threads < 31) return WholeScan;
    int tree = 31;
    while (2 * tree + 1 <= threads) tree = 2 * tree + 1;
    return tree;
}

double FactoredLength(double length, double excavationDepth, double factor) {
    return UpOnGrid(excavationDepth + factor * (length - excavationDepth));
}

LengthSearch SearchShortestLength(LengthTest& test, const LengthRange& range) {
    LengthSearch result = Descend(test, range, std::max(range.present, range.floor), false, 0);
    for (int restart = 0; restart < MarginRestarts && result.outcome != MinimumLengthOutcome::NeverStands;
         ++restart) {
        const double failure = FirstFailureInMargin(test, range, result.stands);
        if (failure == 0) return result;
        const LengthSearch above = Descend(test, range, failure, true, failure);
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

int AvailableThreads() {
    return ArenaThreads(0);
}

MinimumLengthResult FindMinimumLength(const ProblemData& problem, double factor, int threads) {
    return FindMinimumLength(problem, factor, threads, KnownLength{});
}

MinimumLengthResult FindMinimumLength(const ProblemData& problem, double factor, int threads,
                                      const KnownLength& known) {
    MinimumLengthResult result;
    const GeneralData& g = problem.General;
    const int NL = std::clamp(g.NL, 1, MaxLayers);
    result.presentLength = problem.Geometry.Z[NL];
    result.excavation = FindDeepestExcavation(problem);
    result.factor = factor;

    Trial trial(problem, threads);
    if (known.summary != nullptr) {
        // Only where the length's edit leaves the problem bit for bit as
        // computed is the computation the one the search would make.
        const auto edited = std::make_unique<ProblemData>(problem);
        if (EditWallLength(*edited, known.length).stored && *edited == problem)
            trial.Seed(known.length, *known.summary);
    }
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
