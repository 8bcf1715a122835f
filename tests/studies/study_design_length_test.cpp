// The shortest wall of each sample, Pf against the wall's length, and the length for a target beta.
#include "studies/study_design_length.h"

#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qvr::study {
namespace {

ReliabilityOptions Test3Study(std::int64_t samples) {
    ReliabilityOptions options;
    options.problem = "Test 3";
    options.samples = samples;
    options.seed = 7;
    options.variations = {{*ParseParameter("Kp"), 0.1}, {*ParseParameter("Ka:2"), 0.05}};
    options.designBeta = 2.0;
    return options;
}

TEST(DesignLength, EachSampleGetsTheShortestWallOfTheMinimumLengthSearch) {
    const auto problem = test::ExampleFile("Test3.qvr");
    // With no variation every sample is the problem itself: its shortest wall
    // is the one qvrtool min-length finds.
    ReliabilityOptions options = Test3Study(3);
    for (Variation& v : options.variations) v.cov = 0;
    const MinimumLengthResult found = FindMinimumLength(*problem, DefaultEmbedmentFactor, 1);
    ASSERT_EQ(found.outcome, MinimumLengthOutcome::Found);
    const ReliabilityCounts counts = RunDesignLength(*problem, options);
    ASSERT_EQ(counts.figures.size(), 1u);
    EXPECT_EQ(counts.figures[0].counts, (std::map<double, std::int64_t>{{found.length, 3}}));
    // Varied, a sample's factors give the shortest wall of the factored problem.
    options = Test3Study(1);
    Factor factors[2];
    SampleFactors(options, 0, factors);
    auto factored = std::make_unique<ProblemData>(*problem);
    ApplyFactors(*factored, factors);
    const ReliabilityCounts one = RunDesignLength(*problem, options);
    EXPECT_EQ(one.figures[0].counts.begin()->first,
              FindMinimumLength(*factored, DefaultEmbedmentFactor, 1).length);
}

TEST(DesignLength, IsTheSameOnAnyThreadsAndAsMergedShards) {
    const auto problem = test::ExampleFile("Test3.qvr");
    ReliabilityOptions options = Test3Study(12);
    options.lengths = {6.0, 6.5, 7.0};
    options.threads = 1;
    const ReliabilityCounts one = RunDesignLength(*problem, options);
    ASSERT_EQ(one.analysed, 12);
    // The shortest walls spread: the study is not of one length.
    EXPECT_GT(one.figures[0].counts.size(), 6u);
    const std::string report = ReliabilityReport(options, one);
    options.threads = 4;
    EXPECT_EQ(ReliabilityReport(options, RunDesignLength(*problem, options)), report);
    std::vector<ShardRead> parts;
    for (int k = 1; k <= 3; ++k) {
        options.shard = k;
        options.shards = 3;
        parts.push_back(ReadShardText(ShardText(options, RunDesignLength(*problem, options))));
        ASSERT_TRUE(parts.back().ok) << parts.back().message;
    }
    const ShardRead merged = MergeShards(parts);
    ASSERT_TRUE(merged.ok) << merged.message;
    EXPECT_EQ(ReliabilityReport(merged.options, merged.counts), report);
}

TEST(DesignLength, PfOfALengthAndTheLengthForATargetFromTheCounts) {
    // 100 samples: shortest walls 9.0 m (50), 9.5 m (30), 10.0 m (19), one never stands.
    ReliabilityCounts counts;
    counts.analysed = 100;
    counts.failures[DoesNotStand] = 1;
    counts.figures = {{ShortestWallFigure, {{9.0, 50}, {9.5, 30}, {10.0, 19}}}};
    struct Case {
        double length;
        std::int64_t tooShort;
    };
    for (const Case& c :
         {Case{8.999, 100}, Case{9.0, 50}, Case{9.499, 50}, Case{9.5, 20}, Case{10.0, 1}, Case{20.0, 1}})
        EXPECT_EQ(TooShort(counts, c.length), c.tooShort) << c.length;
    // beta 0.84: Pf 0.2005. 9.5 m gives 20 of 100 = 0.2 (Clopper-Pearson
    // 0.1267..0.2918, binomial sums); 10 m gives 1 of 100 (0.00025..0.0545).
    // Phi(-0.84) quoted to 14 digits, and the Clopper-Pearson bounds to seven decimals.
    constexpr double QuotedPf = 1e-12;
    constexpr double QuotedBound = 1e-6;
    const TargetLength t = FindTargetLength(counts, 0.84);
    EXPECT_NEAR(t.pf, 0.20045419326045, QuotedPf);
    ASSERT_TRUE(t.length && t.low && t.high);
    EXPECT_EQ(*t.length, 9.5);
    EXPECT_EQ(*t.low, 9.5);
    EXPECT_EQ(*t.high, 10.0);
    const LengthEstimate e = EstimateAtLength(counts, 9.5);
    EXPECT_NEAR(e.failure.interval.low, 0.1266556, QuotedBound);
    EXPECT_NEAR(e.failure.interval.high, 0.2918427, QuotedBound);
    // A target beyond what 100 samples show: no upper end of the interval.
    const TargetLength far = FindTargetLength(counts, 3.8);
    EXPECT_FALSE(far.high);
    EXPECT_EQ(far.samplesNeeded, 50988);
    ReliabilityOptions options = Test3Study(100);
    options.designBeta = 3.8;
    EXPECT_NE(DesignLengthReport(options, counts).find("100 samples cannot show so small a Pf"),
              std::string::npos);
}

}  // namespace
}  // namespace qvr::study
