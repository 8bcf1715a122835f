// The shortest wall that stands: a search on the depth of the foot of the wall, and its report.
#pragma once

#include "engine/compute.h"
#include "model/problem.h"

#include <cstddef>
#include <span>
#include <string>

namespace qvr {

// The search ends when the shortest length found standing and the longest
// found not standing below it are this close: a millimetre is far below
// what a wall is driven to.
inline constexpr double LengthTolerance = 0.001;  // m
// Factor on the embedment below the deepest excavation: the margin of
// length usually added to the embedment of free earth support.
inline constexpr double DefaultEmbedmentFactor = 1.2;

enum class MinimumLengthOutcome {
    Found,             // length stands, failedLength (at most 1 mm shorter) does not
    StandsAtShortest,  // every length tried stood, down to the deepest layer 1 mm thick
    NeverStands,       // no length tried stood, up to failedLength
};

// Where the embedment of the wall is measured from: the deepest bottom of a
// layer that is excavated (Wd below 0.001) on either side in any loading
// step 0..NT; the top of the wall Z[0] when no layer is.
struct DeepestExcavation {
    bool any = false;     // some layer is excavated
    int layer = 0;        // the deepest such layer (0 when none)
    double depth = 0;     // m, Z[layer]
    bool atFoot = false;  // it is the deepest layer: its bottom moves with the foot, so no embedment
};
[[nodiscard]] DeepestExcavation FindDeepestExcavation(const ProblemData& problem);

// The length D + factor x (L - D) for the foot depth L and the excavation
// depth D, rounded up to the millimetre so the margin is never less.
[[nodiscard]] double FactoredLength(double length, double excavationDepth, double factor);

// What the search asks of a length of the wall: the engine's computation in
// FindMinimumLength, a rule of a test's own elsewhere.
class LengthTest {
public:
    virtual ~LengthTest() = default;
    [[nodiscard]] virtual bool Stands(double length) = 0;
    // How many lengths the test computes at once. The search asks a scan's
    // lengths that many at a time and looks ahead in its bisection, so its
    // answer is the one it gives asking one length at a time.
    [[nodiscard]] virtual int Width() const { return 1; }
    // Whether the test has computed this length already and keeps it: a
    // scan's round then takes it without counting it in its Width().
    [[nodiscard]] virtual bool Known(double /*length*/) const { return false; }
    // stands[i] = Stands(lengths[i]) for every i, by default one after the other;
    // at most Width() of the lengths are not Known.
    virtual void StandAll(std::span<const double> lengths, std::span<bool> stands) {
        for (std::size_t i = 0; i < lengths.size(); ++i) stands[i] = Stands(lengths[i]);
    }
};

struct LengthRange {
    double present = 0;  // m, where the search starts
    double floor = 0;    // m, the shortest length there is (the deepest layer 1 mm thick)
    // With a margin the lengths from the answer up to its factored length
    // must stand as well.
    bool margin = false;
    double excavationDepth = 0;  // m
    double factor = 1;
};

struct LengthSearch {
    MinimumLengthOutcome outcome = MinimumLengthOutcome::NeverStands;
    double stands = 0;       // m, the answer (Found, StandsAtShortest)
    double fails = 0;        // m, Found: at most 1 mm below stands; NeverStands: the longest tried
    double marginFails = 0;  // m, a length in the margin above the answer that still fails (0: none)
};

// Whether a wall stands need not be monotone in its length (the mesh moves
// with the foot, and near a limit the plastic iteration may cycle), so the
// search brackets before it bisects:
//  1. From the present length: if it does not stand, grow it by 0.5, 1, 2,
//     4, ... 32 m until it stands.
//  2. From the standing length, step down in 16 equal steps towards the
//     floor (the failing length below it from 1., or the shortest length
//     there is) until a length fails; every length passed stood.
//  3. Bisect between that failing length and the standing one above it to
//     LengthTolerance, on the millimetre grid.
//  4. With a margin, step up from the answer to its factored length in 16
//     steps: a wall that fails when lengthened to its margin has found an
//     island of convergence, not its minimum, so a failure there starts the
//     search again from the failing length (at most 4 times; after that the
//     answer is given with the length that failed in marginFails).
// The answer stands, a length 1 mm shorter does not, and every length tried
// above it stood; a failing band narrower than one step can go unnoticed.
[[nodiscard]] LengthSearch SearchShortestLength(LengthTest& test, const LengthRange& range);

// The most lengths a search computes at once that still save it rounds, on
// at most threads threads (at least 1). A round of the search is a chunk of
// a scan or a few levels of its bisection, and takes as long as its slowest
// length: a width that gives no fewer rounds than a smaller one only
// computes more lengths (more CPU, mostly failing lengths that iterate
// long). Every width up to a whole scan (17: 16 steps and the floor) may
// save a round; above it only whole bisection trees (31, 63, ... lengths:
// 5, 6, ... levels at once) do. FindMinimumLength sizes its arena
// by it; a study that runs searches side by side gives each one the
// SearchWidth of its share of the cores.
[[nodiscard]] int SearchWidth(int threads);

struct MinimumLengthResult {
    MinimumLengthOutcome outcome = MinimumLengthOutcome::NeverStands;
    double presentLength = 0;     // m, Z[NL] of the problem
    double length = 0;            // m, the shortest length found standing (Found, StandsAtShortest)
    double failedLength = 0;      // m, the longest length found not standing below it (Found, NeverStands)
    double marginFails = 0;       // m, a length between length and factoredLength that fails (0: none)
    ComputationSummary atLength;  // the computation at length
    ComputationSummary atFailedLength;  // the computation at failedLength
    int computations = 0;               // how many lengths were computed

    DeepestExcavation excavation;
    double factor = DefaultEmbedmentFactor;
    bool factorApplies = false;   // a length was found and there is embedment to factor
    double factoredLength = 0;    // m, FactoredLength(length, excavation depth, factor)
    bool factoredStands = false;  // the computation at factoredLength stood
    ComputationSummary atFactoredLength;

    // Found, and the length below the answer is proved not to stand: in
    // some step no state balances its loads (ComputationOutcome::DoesNotStand).
    // When it was stopped by a numerical fault proper instead, the search
    // took it for a wall that does not stand, but nothing proves the limit.
    [[nodiscard]] bool LimitProved() const {
        return outcome == MinimumLengthOutcome::Found && atFailedLength.DoesNotStand();
    }
};

// Finds the shortest wall for which every loading step converges without a
// floating-point fault, changing only Z[NL] (the foot of the wall, the
// bottom of the deepest layer; the other boundary points and NN stay), by
// SearchShortestLength with the margin of factor on the embedment below the
// deepest excavation.
//
// The problem is not changed. Each computation runs in memory on a copy
// with an engine state of its thread's own, writing no file, so searches
// run at once on several threads. The computations of a scan run on a task
// arena of SearchWidth(threads) threads (threads 0: every core); no length is computed twice,
// and the answer is the same on any number of threads. Nothing is allocated
// during the computations; the copies and the engine states are allocated
// once for the search.
[[nodiscard]] MinimumLengthResult FindMinimumLength(const ProblemData& problem,
                                                    double factor = DefaultEmbedmentFactor, int threads = 0);

// A computation of the problem at its present length made already (a
// verification's design analysis): the search takes it as the length's
// computation instead of computing it again, where the problem at that
// length is bit for bit the problem computed. computations then does not
// count it.
struct KnownLength {
    double length = 0;
    const ComputationSummary* summary = nullptr;  // null: none known
};
[[nodiscard]] MinimumLengthResult FindMinimumLength(const ProblemData& problem, double factor, int threads,
                                                    const KnownLength& known);

// How many threads the process may use (its cores): what a search on
// threads 0 shares out.
[[nodiscard]] int AvailableThreads();

// The answer as the user reads it, in lines ended by "\n": the length, the
// largest moment and the anchor forces there, the deepest excavation and the
// factored length. qvrtool prints it; the main window shows it in a message
// box.
[[nodiscard]] std::string MinimumLengthReport(const ProblemData& problem, const MinimumLengthResult& result);

}  // namespace qvr
