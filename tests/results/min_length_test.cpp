// The search for the shortest wall that stands: its bracketing on made-up rules, and on real problems.
#include "results/min_length.h"

#include "tests/engine/example_problems.h"
#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace qvr {
namespace {

namespace fs = std::filesystem;

// Lengths on the millimetre grid compare to well below a millimetre.
constexpr double GridTolerance = 1e-6;  // m
constexpr double Endless = std::numeric_limits<double>::infinity();

struct Interval {
    double from;
    double to;
};

// Stands on the given intervals of length and nowhere else.
class StandsOn : public LengthTest {
public:
    explicit StandsOn(std::vector<Interval> intervals) : intervals_(std::move(intervals)) {}
    bool Stands(double length) override {
        ++tries;
        for (const Interval& i : intervals_)
            if (length >= i.from && length <= i.to) return true;
        return false;
    }
    int tries = 0;

private:
    std::vector<Interval> intervals_;
};

struct SearchCase {
    const char* name;
    std::vector<Interval> standing;
    double present;
    double factor;  // 1: no margin
    MinimumLengthOutcome outcome;
    double stands;
    double fails;
    double marginFailsAbove;  // marginFails lies in (this, answer's factored length]; 0: none
};

// A wall of layers down to 2 m (the deepest excavation) and a deepest layer below it.
constexpr double Floor = 2.001;
constexpr double Excavation = 2.0;

const SearchCase SearchCases[] = {
    {"PresentLengthStandsAndTheLimitLiesBelowIt",
     {{4.2505, Endless}},
     6.0,
     1.2,
     MinimumLengthOutcome::Found,
     4.251,
     4.250,
     0},
    {"PresentLengthFailsAndTheWallGrowsUntilItStands",
     {{9.3, Endless}},
     4.0,
     1.2,
     MinimumLengthOutcome::Found,
     9.300,
     9.299,
     0},
    {"NothingStandsUpToThirtyTwoMetresMore", {}, 4.0, 1.2, MinimumLengthOutcome::NeverStands, 0, 36.0, 0},
    {"EverythingStandsDownToTheDeepestLayerOneMillimetreThick",
     {{0, Endless}},
     6.0,
     1.2,
     MinimumLengthOutcome::StandsAtShortest,
     Floor,
     0,
     0},
    {"AnIslandBelowAFailingBandIsNotTheAnswer",
     {{3.0, 3.3}, {4.0, Endless}},
     8.0,
     1.0,
     MinimumLengthOutcome::Found,
     4.000,
     3.999,
     0},
    {"AFailingBandWiderThanAScanStepEndsTheSearchAboveIt",
     {{3.9, 6.3}, {6.7, Endless}},
     8.0,
     1.0,
     MinimumLengthOutcome::Found,
     6.700,
     6.699,
     0},
    // Present 4 m fails, 4.5 m stands in an island; 4.6 m would fail again.
    {"WithoutAMarginTheGrowthMayEndInAnIsland",
     {{4.267, 4.571}, {4.924, 10.666}},
     4.0,
     1.0,
     MinimumLengthOutcome::Found,
     4.267,
     4.266,
     0},
    {"AFailureInTheMarginMovesTheSearchAboveIt",
     {{4.267, 4.571}, {4.924, 10.666}},
     4.0,
     1.2,
     MinimumLengthOutcome::Found,
     4.924,
     4.923,
     0},
    {"AFailureInTheMarginWithNothingStandingAboveIsReported",
     {{4.267, 4.571}},
     4.0,
     1.2,
     MinimumLengthOutcome::Found,
     4.267,
     4.266,
     4.571},
};

class LengthSearchCase : public ::testing::TestWithParam<SearchCase> {};

LengthRange RangeOf(const SearchCase& c) {
    LengthRange range;
    range.present = c.present;
    range.floor = Floor;
    range.margin = c.factor > 1;
    range.excavationDepth = Excavation;
    range.factor = c.factor;
    return range;
}

TEST_P(LengthSearchCase, FindsTheExpectedLimit) {
    const SearchCase& c = GetParam();
    StandsOn rule(c.standing);
    const LengthRange range = RangeOf(c);
    const LengthSearch found = SearchShortestLength(rule, range);
    EXPECT_EQ(found.outcome, c.outcome);
    if (c.outcome != MinimumLengthOutcome::NeverStands) {
        EXPECT_NEAR(found.stands, c.stands, GridTolerance);
        EXPECT_TRUE(rule.Stands(found.stands));
    }
    if (c.outcome != MinimumLengthOutcome::StandsAtShortest) {
        EXPECT_NEAR(found.fails, c.fails, GridTolerance);
        EXPECT_FALSE(rule.Stands(found.fails));
    }
    if (c.marginFailsAbove == 0) {
        EXPECT_EQ(found.marginFails, 0);
    } else {
        EXPECT_GT(found.marginFails, c.marginFailsAbove);
        EXPECT_LE(found.marginFails, FactoredLength(found.stands, Excavation, c.factor));
        EXPECT_FALSE(rule.Stands(found.marginFails));
    }
    // Each try is a whole computation: the search must stay well under a
    // second for a problem of 10 ms.
    EXPECT_LE(rule.tries, 60) << c.name;
}

// The same rule computing many lengths at once and keeping them: the scans
// ask for them in chunks, the bisection looks several levels ahead, the
// search asks ahead for lengths it may need, and the answer must be the one
// found asking one length at a time.
class StandsOnManyAtOnce : public StandsOn {
public:
    StandsOnManyAtOnce(std::vector<Interval> intervals, int width)
        : StandsOn(std::move(intervals)), width_(width) {}
    int Width() const override { return width_; }
    bool Stands(double length) override {
        bool stands = false;
        StandAll({&length, 1}, {&stands, 1});
        return stands;
    }
    bool Known(double length) const override { return known_.contains(length); }
    void StandAll(std::span<const double> lengths, std::span<bool> stands) override {
        std::size_t computed = 0;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            if (!known_.contains(lengths[i])) {
                known_[lengths[i]] = StandsOn::Stands(lengths[i]);
                ++computed;
            }
            stands[i] = known_[lengths[i]];
        }
        EXPECT_LE(computed, static_cast<std::size_t>(width_));
        rounds += computed > 0 ? 1 : 0;
        computedLengths += static_cast<int>(computed);
    }
    int rounds = 0;
    int computedLengths = 0;

private:
    int width_;
    std::map<double, bool> known_;
};

TEST_P(LengthSearchCase, GivesTheSameAnswerComputingManyLengthsAtOnce) {
    const SearchCase& c = GetParam();
    const LengthRange range = RangeOf(c);
    StandsOn one(c.standing);
    const LengthSearch alone = SearchShortestLength(one, range);
    for (const int width : {2, 3, 7, 15, 40}) {
        StandsOnManyAtOnce many(c.standing, width);
        const LengthSearch found = SearchShortestLength(many, range);
        EXPECT_EQ(found.outcome, alone.outcome) << width;
        EXPECT_EQ(found.stands, alone.stands) << width;
        EXPECT_EQ(found.fails, alone.fails) << width;
        EXPECT_EQ(found.marginFails, alone.marginFails) << width;
        // Looking ahead saves rounds of computations, never adds any.
        EXPECT_LE(many.rounds, one.tries) << width;
        if (width >= 15) {
            EXPECT_LT(many.rounds * 2, one.tries) << width;
        }
    }
}

// Threads beyond the search's width would compute more lengths in as many
// rounds: the width it takes gives the same rounds with no more lengths.
TEST_P(LengthSearchCase, TakesNoWiderThanSavesRounds) {
    const SearchCase& c = GetParam();
    const LengthRange range = RangeOf(c);
    for (const int threads : {18, 20, 30, 40, 62, 100}) {
        const int width = SearchWidth(threads);
        EXPECT_LE(width, threads);
        StandsOnManyAtOnce all(c.standing, threads);
        (void)SearchShortestLength(all, range);
        StandsOnManyAtOnce capped(c.standing, width);
        (void)SearchShortestLength(capped, range);
        EXPECT_EQ(capped.rounds, all.rounds) << threads;
        EXPECT_LE(capped.computedLengths, all.computedLengths) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(MinimumLength, LengthSearchCase, ::testing::ValuesIn(SearchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MinimumLength, FactoredLengthIsRoundedUpToTheMillimetre) {
    EXPECT_NEAR(FactoredLength(6.901, 5.0, 1.2), 7.282, GridTolerance);  // 7.2812
    EXPECT_NEAR(FactoredLength(7.0, 5.0, 1.5), 8.0, GridTolerance);      // exactly on the grid stays
    EXPECT_NEAR(FactoredLength(3.0, 0.0, 1.0), 3.0, GridTolerance);
}

struct ExcavationCase {
    const char* name;
    void (*change)(ProblemData&);
    bool any;
    int layer;
    bool atFoot;
};

const ExcavationCase ExcavationCases[] = {
    {"TheLeftPitOfTestThree", [](ProblemData&) {}, true, 2, false},
    {"ADeeperDigOnTheRightInALaterStep",
     [](ProblemData& p) { p.Value(Side::Right, 1, 3, property::Wd) = 0.0; }, true, 3, true},
    {"AStepBeyondNTDoesNotCount", [](ProblemData& p) { p.Value(Side::Left, 2, 3, property::Wd) = 0.0; }, true,
     2, false},
    {"AWeightJustAtTheThresholdIsSoil",
     [](ProblemData& p) { p.Value(Side::Left, 1, 3, property::Wd) = 0.001; }, true, 2, false},
    {"NoExcavationMeasuresFromTheTop",
     [](ProblemData& p) {
         for (int side = 0; side < SideCount; ++side)
             for (int layer = 1; layer <= 3; ++layer) p.Layers[side][1][layer][property::Wd] = 16.0;
     },
     false, 0, false},
};

TEST(MinimumLength, DeepestExcavationIsTheDeepestBottomOfALayerDugOnEitherSideInAnyStep) {
    for (const ExcavationCase& c : ExcavationCases) {
        auto problem = examples::Test3();
        c.change(*problem);
        const DeepestExcavation found = FindDeepestExcavation(*problem);
        EXPECT_EQ(found.any, c.any) << c.name;
        EXPECT_EQ(found.layer, c.layer) << c.name;
        EXPECT_EQ(found.atFoot, c.atFoot) << c.name;
        EXPECT_DOUBLE_EQ(found.depth, problem->Geometry.Z[c.layer]) << c.name;
    }
}

// The system's temporary folder points at a folder of the test while it lives.
class TemporaryFolderVariable {
public:
    explicit TemporaryFolderVariable(const fs::path& folder) {
        if (const char* old = std::getenv("TMPDIR")) previous_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderVariable() {
        if (previous_) {
            ::setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

private:
    std::optional<std::string> previous_;
};

class MinimumLengthOfAProblem : public test::InTemporaryFolder {};

TEST_F(MinimumLengthOfAProblem, AnchoredWallInDrySandNeedsAboutSixPointNineMetres) {
    auto problem = test::ExampleFile("Test3.qvr");
    const auto before = std::make_unique<ProblemData>(*problem);
    fs::create_directory(folder / "tmp");
    const auto result = [&] {
        const TemporaryFolderVariable tmp(folder / "tmp");
        return std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem, DefaultEmbedmentFactor, 1));
    }();
    // The manual gives 6.900 m for limit equilibrium on free earth support
    // with active soil above the anchor. The springs' own limit, where the
    // soil above the anchor may go passive, is 6.885 m: the search finds it
    // within a step of its grid.
    constexpr double LimitTolerance = 0.0015;  // m
    EXPECT_EQ(result->outcome, MinimumLengthOutcome::Found);
    EXPECT_NEAR(result->length, 6.885, LimitTolerance);
    EXPECT_NEAR(result->length - result->failedLength, LengthTolerance, GridTolerance);
    EXPECT_TRUE(result->atLength.AllConverged(1));
    EXPECT_FALSE(result->atFailedLength.AllConverged(1));
    EXPECT_TRUE(result->LimitProved());  // a mechanism below it, no numerical fault
    // kN/m; at that limit the anchor, whose strength is 50 kN/m, carries nearly all it can.
    constexpr double ForceTolerance = 0.5;
    EXPECT_NEAR(result->atLength.steps[1].anchorForce[1], 49.9, ForceTolerance);
    EXPECT_EQ(result->excavation.layer, 2);
    EXPECT_TRUE(result->factorApplies);
    EXPECT_NEAR(result->factoredLength, FactoredLength(result->length, 5.0, DefaultEmbedmentFactor),
                GridTolerance);
    EXPECT_TRUE(result->factoredStands);
    // Present length, 16 steps down, a bisection of one step to 1 mm and 16
    // up through the margin on one thread; the three shown are kept from the
    // search, not computed again.
    EXPECT_LE(result->computations, 1 + 16 + 10 + 16);

    EXPECT_TRUE(*problem == *before);  // the problem is not touched
    // Computed in memory: nothing is written, not even a scratch folder.
    EXPECT_EQ(Files(), std::vector<std::string>{"tmp"});
    EXPECT_TRUE(fs::is_empty(folder / "tmp"));
}

// Longer walls of this problem fail again between 4.572 and 4.923 m.
TEST_F(MinimumLengthOfAProblem, MarginKeepsTheAnswerOffAnIslandOfConvergence) {
    auto problem = test::DataFile("NoConvergence.qvr");
    const MinimumLengthResult bare = FindMinimumLength(*problem, 1.0);
    const MinimumLengthResult margin = FindMinimumLength(*problem, 1.2);
    EXPECT_NEAR(bare.length, 4.267, GridTolerance);
    EXPECT_NEAR(margin.length, 4.924, GridTolerance);
    EXPECT_TRUE(margin.factoredStands);
    EXPECT_EQ(margin.marginFails, 0);
    EXPECT_TRUE(Files().empty());
}

// The searches on 1 and 15 threads, on a wall with an island of convergence
// and on one whose search grows, steps down, bisects and scans its margin.
TEST_F(MinimumLengthOfAProblem, IsTheSameOnOneAndOnFifteenThreads) {
    for (const double factor : {1.0, 1.2}) {
        auto problem = test::DataFile("NoConvergence.qvr");
        const auto one = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem, factor, 1));
        const auto many = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem, factor, 15));
        EXPECT_EQ(many->length, one->length) << factor;
        EXPECT_EQ(many->failedLength, one->failedLength) << factor;
        EXPECT_EQ(many->marginFails, one->marginFails) << factor;
        EXPECT_EQ(MinimumLengthReport(*problem, *many), MinimumLengthReport(*problem, *one)) << factor;
    }
    auto problem = test::ExampleFile("Test3.qvr");
    const auto one = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem, 1.5, 1));
    const auto many = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem, 1.5, 15));
    EXPECT_EQ(MinimumLengthReport(*problem, *many), MinimumLengthReport(*problem, *one));
}

TEST_F(MinimumLengthOfAProblem, ReportGivesTheLengthTheForcesAndTheFactoredLength) {
    auto problem = test::ExampleFile("Test3.qvr");
    const auto result = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem));
    const std::string report = MinimumLengthReport(*problem, *result);
    for (const char* line :
         {"Minimum length of the wall: 6.885 m\n",
          "(6.884 m does not stand: Floating point division by zero in loading step 1)\n",
          "Present length: 6.901 m\n", "Largest moment: 61.164 kNm/m in loading step 1\n",
          "  step 1, point 1 at 1.000 m: 49.939 kN/m\n", "Deepest excavation: 5.000 m (bottom of layer 2)\n",
          "Embedment below it: 1.885 m\n", "Length for a factor 1.20 on the embedment: 7.262 m (stands)\n"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\nin\n" << report;
    }
}

struct ReportCase {
    const char* name;
    void (*change)(MinimumLengthResult&);
    const char* expected;
};

const ReportCase ReportCases[] = {
    {"NothingStands",
     [](MinimumLengthResult& r) {
         r.outcome = MinimumLengthOutcome::NeverStands;
         r.failedLength = 38.901;
         r.atFailedLength = ComputationSummary{};
         r.atFailedLength.steps[1].computed = true;
         r.atFailedLength.steps[0].converged = true;
     },
     "No wall up to 38.901 m stands: at 38.901 m, no convergence in loading step 1.\n"},
    {"FaultInTheMesh",
     [](MinimumLengthResult& r) {
         r.outcome = MinimumLengthOutcome::NeverStands;
         r.atFailedLength.termination = ComputationSummary::Termination::FaultStopped;
         r.atFailedLength.fault = FloatingPointFault::DivisionByZero;
         r.atFailedLength.faultStep = -1;
     },
     "Floating point division by zero in the mesh.\n"},
    {"EverythingStands",
     [](MinimumLengthResult& r) {
         r.outcome = MinimumLengthOutcome::StandsAtShortest;
         r.length = 5.001;
     },
     "Every length tried stands, down to 5.001 m,\nwhere layer 3 is 1 mm thick.\n"},
    {"AFailureInTheMargin", [](MinimumLengthResult& r) { r.marginFails = 7.1; },
     "Caution: a longer wall of 7.100 m does not stand.\n"},
    {"ExcavatedFoot",
     [](MinimumLengthResult& r) {
         r.excavation.layer = 3;
         r.excavation.atFoot = true;
     },
     "Layer 3, the deepest, is excavated in a loading step:\n"},
    {"NoExcavation", [](MinimumLengthResult& r) { r.excavation = DeepestExcavation{}; },
     "No layer is excavated: the embedment is the whole wall below its top at 0.000 m.\n"},
    {"FactoredLengthFails",
     [](MinimumLengthResult& r) {
         r.factoredStands = false;
         r.atFactoredLength.termination = ComputationSummary::Termination::FaultStopped;
         r.atFactoredLength.fault = FloatingPointFault::Overflow;
         r.atFactoredLength.faultStep = 1;
     },
     "7.262 m (does not stand: Floating point overflow in loading step 1)\n"},
};

TEST_F(MinimumLengthOfAProblem, ReportSaysHowTheSearchEnded) {
    auto problem = test::ExampleFile("Test3.qvr");
    const auto found = std::make_unique<MinimumLengthResult>(FindMinimumLength(*problem));
    for (const ReportCase& c : ReportCases) {
        auto result = std::make_unique<MinimumLengthResult>(*found);
        c.change(*result);
        const std::string report = MinimumLengthReport(*problem, *result);
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ":\n" << report;
    }
}

}  // namespace
}  // namespace qvr
