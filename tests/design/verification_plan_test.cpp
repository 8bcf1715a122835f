// The verification computes each distinct analysis once: combinations whose factored problems are equal
// share their analyses and their shortest-wall search, a search takes the design analysis at the present
// length as its own, and the results are the same on any number of threads.
#include "design/verification.h"

#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "results/min_length.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qvr::design {
namespace {

std::unique_ptr<ProblemData> Ex2Design() {
    auto p = StartupProblem();
    const ReadResult read = ReadProblemFile(QVR_SOURCE_DIR "/docs/design/Ex2-design.qvr", *p);
    EXPECT_TRUE(read.ok) << read.message;
    return p;
}

// The lines of one combination in the script's text, its name taken off.
std::string LinesOf(const std::string& text, const std::string& name) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (line.starts_with(name + " ") || line.starts_with(name + ":"))
            out += line.substr(name.size()) + "\n";
        at = end + 1;
    }
    return out;
}

// Ex2-design has no given forces, so DA3's factor row (A1 on the structural
// actions) makes the same design problem as DA1-2's, and DA2*'s
// characteristic analysis is DA1-1's. With a given lateral force the
// problems differ and DA3 needs a search of its own. Counted on one thread,
// where every search computes the lengths it needs and no more.
TEST(VerificationPlan, EqualFactoredProblemsAreComputedOnce) {
    auto plain = Ex2Design();
    auto forced = Ex2Design();
    for (int s = 1; s <= forced->General.NT; ++s) forced->Anchors[s][0].Fx = 5.0;
    struct Case {
        const ProblemData* problem;
        int searches;    // of all four combinations
        bool da3Shared;  // DA3 computed with DA1-2's analyses
    };
    for (const Case& c : {Case{plain.get(), 3, true}, Case{forced.get(), 4, false}}) {
        const VerificationReport all = Verify(*c.problem, DesignApproach::All, 1);
        const VerificationReport da1 = Verify(*c.problem, DesignApproach::DA1, 1);
        const VerificationReport da2 = Verify(*c.problem, DesignApproach::DA2, 1);
        const VerificationReport da3 = Verify(*c.problem, DesignApproach::DA3, 1);
        EXPECT_EQ(all.searches, c.searches);
        EXPECT_EQ(da3.searches, 1);
        // DA2* shares at least its characteristic analysis with DA1-1.
        const int apart = da1.analyses + da2.analyses;
        if (c.da3Shared) {
            EXPECT_LT(all.analyses, apart);
            EXPECT_EQ(LinesOf(VerificationText(all), "DA3"), LinesOf(VerificationText(all), "DA1-2"));
        } else {
            EXPECT_LT(all.analyses, apart + da3.analyses);
            EXPECT_GT(all.analyses, apart);
            EXPECT_NE(LinesOf(VerificationText(all), "DA3"), LinesOf(VerificationText(all), "DA1-2"));
        }
        // Each combination reads as it does verified alone.
        EXPECT_EQ(LinesOf(VerificationText(all), "DA2*"), LinesOf(VerificationText(da2), "DA2*"));
        EXPECT_EQ(LinesOf(VerificationText(all), "DA3"), LinesOf(VerificationText(da3), "DA3"));
    }
}

// The searches side by side, each on its share of the threads, give the
// figures they give one after the other on one thread; a wider search may
// compute more lengths, never fewer searches.
TEST(VerificationPlan, ThreadsChangeNoFigure) {
    auto p = Ex2Design();
    const VerificationReport one = Verify(*p, DesignApproach::All, 1);
    for (const int threads : {2, 7, 15}) {
        const VerificationReport many = Verify(*p, DesignApproach::All, threads);
        EXPECT_EQ(VerificationText(many), VerificationText(one)) << threads << " threads";
        EXPECT_EQ(many.searches, one.searches);
        EXPECT_GE(many.analyses, one.analyses);
    }
}

// A search given the computation at the present length does not make it
// again, and finds what it finds without it; a computation at another
// length than the problem's is not taken for it.
TEST(VerificationPlan, SearchTakesTheKnownPresentLength) {
    auto p = Ex2Design();
    const double present = p->Geometry.Z[p->General.NL];
    auto copy = std::make_unique<ProblemData>(*p);
    auto engine = std::make_unique<EngineState>();
    ComputationObserver none;
    const ComputationSummary atPresent = RunComputation(*copy, *engine, none);
    const MinimumLengthResult alone = FindMinimumLength(*p, DefaultEmbedmentFactor, 1);
    const MinimumLengthResult seeded =
        FindMinimumLength(*p, DefaultEmbedmentFactor, 1, {present, &atPresent});
    const MinimumLengthResult elsewhere =
        FindMinimumLength(*p, DefaultEmbedmentFactor, 1, {present - 0.5, &atPresent});
    for (const MinimumLengthResult* r : {&seeded, &elsewhere}) {
        EXPECT_EQ(r->outcome, alone.outcome);
        EXPECT_EQ(r->length, alone.length);
        EXPECT_EQ(r->failedLength, alone.failedLength);
        EXPECT_EQ(r->factoredLength, alone.factoredLength);
        EXPECT_EQ(r->factoredStands, alone.factoredStands);
    }
    EXPECT_EQ(seeded.computations, alone.computations - 1);
    EXPECT_EQ(elsewhere.computations, alone.computations);
}

}  // namespace
}  // namespace qvr::design
