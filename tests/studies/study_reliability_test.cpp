// The reliability study: its figures whatever the threads and shards, the shard files, the limit states.
#include "studies/study_reliability.h"

#include "model/numbers.h"
#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace qvr::study {
namespace {

ReliabilityOptions KpStudy(std::int64_t samples) {
    ReliabilityOptions options;
    options.problem = "Test 3";
    options.samples = samples;
    options.seed = 2026;
    options.variations = {{*ParseParameter("Kp"), 0.1}, {*ParseParameter("Ka:2"), 0.05}};
    options.momentCapacity = 64.0;
    options.anchorCapacity = 40.5;
    return options;
}

bool SameCounts(const ReliabilityCounts& a, const ReliabilityCounts& b) {
    return a.analysed == b.analysed && std::equal(std::begin(a.failures), std::end(a.failures), b.failures);
}

TEST(Reliability, GivesTheSameCountsForAnyThreadsAndAnyShards) {
    // Test 3 at its limit length: about half of the samples fail, so every
    // sample counts.
    const auto problem = test::ExampleFile("Test3.qvr");
    ReliabilityOptions options = KpStudy(301);
    options.threads = 1;
    const ReliabilityCounts one = RunReliability(*problem, options);
    ASSERT_EQ(one.analysed, 301);
    EXPECT_GT(one.failures[DoesNotStand], 60);
    EXPECT_LT(one.failures[DoesNotStand], 240);
    for (const int threads : {2, 5, 0}) {
        options.threads = threads;
        EXPECT_TRUE(SameCounts(RunReliability(*problem, options), one)) << threads << " threads";
    }
    for (const int shards : {2, 3, 7}) {
        std::vector<ShardRead> parts;
        for (int k = 1; k <= shards; ++k) {
            options.shard = k;
            options.shards = shards;
            options.threads = k % 3;
            parts.push_back(ReadShardText(ShardText(options, RunReliability(*problem, options))));
            ASSERT_TRUE(parts.back().ok) << parts.back().message;
        }
        const ShardRead merged = MergeShards(parts);
        ASSERT_TRUE(merged.ok) << merged.message;
        EXPECT_TRUE(SameCounts(merged.counts, one)) << shards << " shards";
        options.shard = options.shards = 1;
        options.threads = 1;
        EXPECT_EQ(ReliabilityReport(merged.options, merged.counts), ReliabilityReport(options, one));
    }
    EXPECT_TRUE(*problem == *test::ExampleFile("Test3.qvr"));
}

TEST(Reliability, ShardsTakeEveryMthSample) {
    ReliabilityOptions options;
    options.samples = 10;
    options.shards = 4;
    const std::int64_t expected[] = {3, 3, 2, 2};
    for (int k = 1; k <= 4; ++k) {
        options.shard = k;
        EXPECT_EQ(ShardSamples(options), expected[k - 1]) << k;
    }
    options.samples = 2;
    options.shard = 3;
    EXPECT_EQ(ShardSamples(options), 0);
}

TEST(Reliability, AWallThatDoesNotStandFailsEveryLimitState) {
    const ReliabilityOptions options = KpStudy(1);
    Outcome outcome;
    EXPECT_EQ(FailedLimitStates(options, outcome), 0b1111u);
    outcome.stands = true;
    outcome.maxM = 64.0;  // at the capacity is no failure
    outcome.maxAnchorForce = 40.6;
    outcome.maxW = 1.0;  // no displacement limit in this study
    EXPECT_EQ(FailedLimitStates(options, outcome), 1u << AnchorForceAbove);
    outcome.maxM = 64.01;
    EXPECT_EQ(FailedLimitStates(options, outcome), (1u << AnchorForceAbove) | (1u << MomentAbove));
}

TEST(Reliability, ReportsOneLinePerLimitStateOfTheStudy) {
    ReliabilityOptions options = KpStudy(4000);
    ReliabilityCounts counts;
    counts.analysed = 4000;
    counts.failures[DoesNotStand] = 2000;
    counts.failures[MomentAbove] = 0;
    counts.failures[AnchorForceAbove] = 4000;
    EXPECT_EQ(ReliabilityReport(options, counts),
              "samples: 4000  seed: 2026  distribution: normal\n"
              "varied: Kp normal cov 0.1, Ka:2 normal cov 0.05\n"
              "limit state: does not stand  failures: 2000 of 4000  Pf = 0.5000 (95 % Clopper-Pearson CI "
              "0.4844..0.5156)  "
              "beta = 0.000\n"
              "limit state: |M| above 64 kNm/m  failures: 0 of 4000  Pf = 0 (one-sided 95 % upper bound "
              "7.487e-04)  beta > 3.175\n"
              "limit state: anchor force above 40.5 kN/m  failures: 4000 of 4000  Pf = 1.0000 (95 % "
              "Clopper-Pearson CI 0.9991..1.0000)  beta = -inf\n");
    // A small probability keeps its digits, and the percentiles of the walls that stand follow.
    counts.failures[MomentAbove] = 3;
    counts.figures = {{"|M|", {{60.0, 1000}, {61.5, 2000}, {63.25, 1000}}}};
    const std::string report = ReliabilityReport(options, counts);
    EXPECT_NE(
        report.find(
            "failures: 3 of 4000  Pf = 7.500e-04 (95 % Clopper-Pearson CI 1.547e-04..0.0022)  beta = 3.175"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("percentiles 5/50/95 % of |M| over 4000 walls that stand: 60 / 61.5 / 63.25 kNm/m"),
              std::string::npos)
        << report;
}

TEST(Reliability, ANormalFactorIsNeverAtOrBelowZeroAndTheRedrawsAreCounted) {
    ReliabilityOptions options = KpStudy(20000);
    options.variations = {{*ParseParameter("EI"), 0.4},
                          {*ParseParameter("Kp"), 0.4, Distribution::Lognormal}};
    Factor factors[2];
    bool redrawn[2];
    int truncated = 0;
    for (std::int64_t i = 0; i < options.samples; ++i) {
        SampleFactors(options, i, factors, redrawn);
        EXPECT_GT(factors[0].value, 0.0);
        const bool below = 1.0 + 0.4 * SampleNormal(options.seed, static_cast<std::uint64_t>(i), 0) <= 0.0;
        EXPECT_EQ(redrawn[0], below) << i;
        EXPECT_FALSE(redrawn[1]);
        truncated += redrawn[0] ? 1 : 0;
        if (!below) {
            EXPECT_EQ(factors[0].value,
                      1.0 + 0.4 * SampleNormal(options.seed, static_cast<std::uint64_t>(i), 0));
        }
    }
    // Phi(-2.5) = 0.0062 of 20000 samples, within four standard deviations.
    EXPECT_NEAR(truncated, 0.0062 * 20000, 4 * std::sqrt(0.0062 * 20000));
    // Refused where more than 1 % would be redrawn, unless lognormal.
    EXPECT_FALSE(RefusedVariation(options));
    options.variations[0].cov = 0.5;
    const auto refused = RefusedVariation(options);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("2.28 %"), std::string::npos) << *refused;
    EXPECT_NE(refused->find("lognormal"), std::string::npos) << *refused;
    options.distribution = Distribution::Lognormal;
    EXPECT_FALSE(RefusedVariation(options));
    // A lognormal factor of a huge coefficient of variation is practically
    // zero (at 1e153 its median is 1e-153) or not a number at all (beyond
    // 1e154 sigma^2 = ln(1 + V^2) overflows): refused, while 100 keeps the
    // share below 1e-6 of the mean at 0.12 %.
    for (const double cov : {1e153, 1e155, 1e4}) {
        options.variations[0].cov = cov;
        EXPECT_TRUE(RefusedVariation(options)) << cov;
    }
    options.variations[0].cov = 100;
    EXPECT_FALSE(RefusedVariation(options));
    options.variations[0].cov = 0.5;
    // A water level is shifted by a normal distance, never truncated.
    options.variations = {{*ParseParameter("Zw:right"), 3.0}};
    EXPECT_FALSE(RefusedVariation(options));
}

TEST(Reliability, PercentilesAreTheNearestRankOfFiguresRoundedToFourDigits) {
    EXPECT_EQ(RoundedFigure(123.456), 123.5);
    EXPECT_EQ(RoundedFigure(0.0012344), 0.001234);
    const FigureCounts figure{"|w|", {{1.0, 5}, {2.0, 90}, {3.0, 5}}};
    EXPECT_EQ(Percentile(figure, 5), 1.0);
    EXPECT_EQ(Percentile(figure, 5.01), 2.0);
    EXPECT_EQ(Percentile(figure, 95), 2.0);
    EXPECT_EQ(Percentile(figure, 96), 3.0);
}

TEST(ReliabilityShards, ReadBackExactlyAndRefuseWhatDoesNotAddUp) {
    ReliabilityOptions options = KpStudy(10);
    options.variations[0].cov = 0.1 + 1e-17 * 3;  // not a short decimal
    options.maxDisplacement = 0.0123456789012345;
    options.distribution = Distribution::Lognormal;
    options.shards = 2;
    ReliabilityCounts counts;
    counts.analysed = 5;
    counts.failures[DoesNotStand] = 2;
    counts.failures[DisplacementAbove] = 3;
    const ShardRead first = ReadShardText(ShardText(options, counts));
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_TRUE(first.options == options);
    EXPECT_TRUE(SameCounts(first.counts, counts));

    options.shard = 2;
    const ShardRead second = ReadShardText(ShardText(options, counts));
    EXPECT_TRUE(MergeShards({first, second}).ok);
    EXPECT_EQ(MergeShards({first, second}).counts.failures[DisplacementAbove], 6);
    EXPECT_EQ(MergeShards({first}).message, "shard 2 of 2 is missing");
    EXPECT_EQ(MergeShards({first, first}).message, "shard 1 is given twice");
    options.seed = 1;
    const ShardRead otherSeed = ReadShardText(ShardText(options, counts));
    EXPECT_FALSE(MergeShards({first, otherSeed}).ok);

    // Sealed with a good end line, so that what is refused is the content.
    const std::string good = ShardText(options, counts);
    const std::string body = good.substr(0, good.find("end "));
    auto sealed = [&](const std::string& lines) { return SealShardText(lines, counts.analysed); };
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = body;
        text.replace(text.find(from), from.size(), to);
        return sealed(text);
    };
    struct Bad {
        std::string text;
        std::string why;
    };
    const Bad bad[] = {
        {"", "line 0: the file is empty, not a reliability shard"},
        {"QVR2000 reliability shard\n", "line 1: not a reliability shard"},
        {body, "line 16: the shard ends here, without its end line: it is cut short"},
        {good.substr(0, good.size() - 1), "line 17: the end line is cut short"},
        {good + "\n", "line 18: there is more after the end line"},
        {replaced("analysed 5", "analysed 4"),
         "line 17: the end line's count of samples differs from the analysed line"},
        {replaced("failures moment 0", "failures moment 9"), "line 17: a count of failures is out of range"},
        {replaced("failures moment 0\n", "failures moment 0\nfailures moment 1\n"),
         "line 15: \"failures moment 1\" repeats line 14"},
        {replaced("seed 1\n", ""), "line 16: the shard has no \"seed\" line"},
        {replaced("failures anchor 0\n", ""), "line 16: the shard has no \"failures anchor\" line"},
        {replaced("seed 1\n", "seed 1,5\n"), "line 4: cannot read the line \"seed 1,5\""},
        {replaced("shard 2/2", "shard 3/2"), "line 11: cannot read the line \"shard 3/2\""},
        {replaced("cov Kp", "cov Zw"), "line 6: cannot read the line \"cov Zw 0.10000000000000003\""},
    };
    for (const Bad& b : bad) EXPECT_EQ(ReadShardText(b.text).message, b.why) << b.text;
}

TEST(ReliabilityShards, CarryTheOwnDistributionsTheRedrawsAndTheFiguresOfTheWallsThatStand) {
    ReliabilityOptions options = KpStudy(10);
    options.variations.emplace_back(*ParseParameter("EI"), 0.2, Distribution::Lognormal);
    options.variations.emplace_back(*ParseParameter("Zw:right"), 0.3);
    options.shards = 2;
    ReliabilityCounts counts;
    counts.analysed = 5;
    counts.truncated = {1, 0, 0, 0};
    counts.figures = {{"|M|", {{61.25, 2}, {0.0001234, 3}}}, {"F1", {{40.5, 5}}}};
    const ShardRead first = ReadShardText(ShardText(options, counts));
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_TRUE(first.options == options);
    EXPECT_EQ(first.counts.truncated, counts.truncated);
    EXPECT_EQ(first.counts.figures, counts.figures);
    options.shard = 2;
    counts.figures = {{"F1", {{40.5, 1}, {41.0, 4}}}, {"|w|", {{0.01, 5}}}};
    const ShardRead merged = MergeShards({first, ReadShardText(ShardText(options, counts))});
    ASSERT_TRUE(merged.ok) << merged.message;
    EXPECT_EQ(merged.counts.truncated, (std::vector<std::int64_t>{2, 0, 0, 0}));
    // Summed value by value, in the order of the report: |M|, |w|, then the anchors.
    const std::vector<FigureCounts> figures = {
        {"|M|", {{61.25, 2}, {0.0001234, 3}}}, {"|w|", {{0.01, 5}}}, {"F1", {{40.5, 6}, {41.0, 4}}}};
    EXPECT_EQ(merged.counts.figures, figures);

    // Each bad line goes before the end line, the shard sealed again, so that only the line is wrong.
    const std::string good = ShardText(options, counts);
    const std::string body = good.substr(0, good.find("\nend ") + 1);
    const std::string after =
        Concat("line ", std::to_string(std::count(body.begin(), body.end(), '\n') + 1), ": ");
    for (const char* line :
         {"figure |M| x 3", "figure |M| 1 0", "figure |M| 1", "truncated 0 1", "cov Ka 0.1 uniform"})
        EXPECT_EQ(ReadShardText(SealShardText(Concat(body, line, "\n"), counts.analysed)).message,
                  Concat(after, "cannot read the line \"", line, "\""));
    std::string redrawn = body;
    redrawn.replace(redrawn.find("truncated 1 1\n"), 14, "truncated 1 6\n");
    EXPECT_EQ(ReadShardText(SealShardText(redrawn, counts.analysed)).message,
              Concat(after, "a count of redrawn factors is out of range"));
}

// Two problems of one name (Ex 2 at 12 m and cut to 8.1 m) give shards
// that look alike but for the digest of the datafile: refused, naming both.
TEST(ReliabilityShards, OfTwoProblemsOfOneNameAreRefusedNamingBoth) {
    const auto problem = test::ExampleFile("Ex2.qvr");
    auto shorter = std::make_unique<ProblemData>(*problem);
    shorter->Geometry.Z[shorter->General.NL] = 8.1;
    ASSERT_EQ(ProblemDigest(*problem), ProblemDigest(*test::ExampleFile("Ex2.qvr")));
    ASSERT_NE(ProblemDigest(*problem), ProblemDigest(*shorter));
    ReliabilityOptions options = KpStudy(10);
    options.shards = 2;
    ReliabilityCounts counts;
    counts.analysed = 5;
    options.digest = ProblemDigest(*problem);
    ShardRead first = ReadShardText(ShardText(options, counts));
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.options.digest, options.digest);
    first.source = "a.txt";
    options.shard = 2;
    options.digest = ProblemDigest(*shorter);
    ShardRead second = ReadShardText(ShardText(options, counts));
    second.source = "b.txt";
    EXPECT_EQ(MergeShards({first, second}).message,
              Concat("b.txt is of the problem \"Test 3\" (digest ", ProblemDigest(*shorter),
                     "), a.txt of \"Test 3\" (digest ", ProblemDigest(*problem),
                     "): shards of two problems do not merge"));
    // Of one problem, an option that differs is named with both values.
    options.digest = first.options.digest;
    options.momentCapacity = 65.0;
    second = ReadShardText(ShardText(options, counts));
    EXPECT_EQ(MergeShards({first, second}).message,
              "shard 2/2 has \"moment-capacity 65\" where a.txt has \"moment-capacity 64\": the shards "
              "belong to different studies");
}

// Whatever byte a shard is cut after, it is refused, and an edit anywhere is
// caught by the checksum; the same shard with CR LF line ends reads the same.
TEST(ReliabilityShards, ACutOrEditedShardIsRefusedAndCrLfIsRead) {
    ReliabilityOptions options = KpStudy(10);
    options.shards = 2;
    ReliabilityCounts counts;
    counts.analysed = 5;
    counts.failures[DoesNotStand] = 2;
    const std::string good = ShardText(options, counts);
    ASSERT_TRUE(ReadShardText(good).ok);
    for (std::size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ReadShardText(good.substr(0, cut)).ok) << "cut after " << cut << " bytes";
    for (std::size_t at = good.find('\n') + 1; at < good.find("end "); ++at) {
        std::string edited = good;
        edited[at] = edited[at] == '1' ? '2' : '1';
        const ShardRead read = ReadShardText(edited);
        EXPECT_FALSE(read.ok) << "byte " << at << " edited";
    }
    std::string crlf;
    for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ShardRead read = ReadShardText(crlf);
    ASSERT_TRUE(read.ok) << read.message;
    EXPECT_TRUE(read.options == ReadShardText(good).options);
    EXPECT_TRUE(SameCounts(read.counts, counts));
}

}  // namespace
}  // namespace qvr::study
