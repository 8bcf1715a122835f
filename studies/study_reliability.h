// The reliability study: Monte Carlo samples of chosen parameters, the
// probability of failure of each limit state with its confidence interval
// and the reliability index, and the partial results of shards that merge
// into exactly the figures of one run.
#pragma once

#include "studies/study_analysis.h"
#include "studies/study_statistics.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::study {

// One varied parameter: a factor of mean 1 and coefficient of variation cov,
// of the study's distribution or of its own. A parameter of every layer
// (layer 0) takes one factor for all of them. A shift parameter (a water
// level) moves by a normal distance of mean 0 and standard deviation cov, in m.
struct Variation {
    Variation() = default;
    Variation(const Parameter& p, double c, std::optional<Distribution> d = std::nullopt)
        : parameter(p), cov(c), distribution(d) {}
    Parameter parameter;
    double cov = 0;
    std::optional<Distribution> distribution;  // nothing: ReliabilityOptions::distribution
    friend bool operator==(const Variation&, const Variation&) = default;
};

enum LimitState : int { DoesNotStand, MomentAbove, DisplacementAbove, AnchorForceAbove, LimitStateCount };

// More varied parameters than this make no study: every property of every
// layer, EI, and some to spare. The factors of a sample live on the stack.
inline constexpr std::size_t MaxVariations = 256;

struct ReliabilityOptions {
    std::string problem;  // the problem's name, as the report names it
    // ProblemDigest of the problem studied, so that shards of two problems
    // (two files of one name, or one file edited between the shards) do not
    // merge; empty in a shard written before shards carried it.
    std::string digest;
    std::int64_t samples = 0;  // N, of the whole study (every shard together)
    std::uint64_t seed = 1;
    std::vector<Variation> variations;  // draw k of a sample goes to variations[k]; at most MaxVariations
    Distribution distribution = Distribution::Normal;
    std::optional<double> momentCapacity;   // kNm/m
    std::optional<double> maxDisplacement;  // m
    std::optional<double> anchorCapacity;   // kN/m
    int threads = 0;                        // 0: every core; the figures do not depend on it
    // The shortest wall for a target reliability (study_design_length.h):
    // each sample's own shortest wall instead of the limit states, and the
    // target beta and the lengths of the table of its report.
    std::optional<double> designBeta;
    std::vector<double> lengths;  // m; empty: DefaultLengths
    int shard = 1;                // K of K/M: this run takes the samples i = K-1, K-1+M, ...
    int shards = 1;               // M
    friend bool operator==(const ReliabilityOptions&, const ReliabilityOptions&) = default;
};

// The FNV-1a checksum (16 hexadecimal digits) of the whole problem as its
// datafile holds it (WriteProblemText: every section, the design data
// included), so that two problems differing in any figure differ in it.
[[nodiscard]] std::string ProblemDigest(const ProblemData& problem);

// The distribution a variation's factor is drawn from.
[[nodiscard]] Distribution DistributionOf(const ReliabilityOptions& options, const Variation& variation);

// Why the variations cannot be sampled, or nothing: a normal factor whose
// coefficient of variation would put more than MaxTruncatedShare of its
// draws at or below zero is refused, with a message pointing to the
// lognormal distribution.
[[nodiscard]] std::optional<std::string> RefusedVariation(const ReliabilityOptions& options);

// Whether the limit state is part of the study (the wall standing always is).
[[nodiscard]] bool LimitStateStudied(const ReliabilityOptions& options, LimitState state);
// "does not stand", "|M| above 150 kNm/m", "|w| above 0.05 m", "anchor force above 100 kN/m".
[[nodiscard]] std::string LimitStateName(const ReliabilityOptions& options, LimitState state);

// How often each figure of the walls that stand came out, each rounded to
// four significant digits: integer counts, so shards add up exactly and the
// percentiles of merged shards are those of one run.
struct FigureCounts {
    std::string name;                       // "|M|", "|w|", "F1", ...
    std::map<double, std::int64_t> counts;  // rounded value: samples
    friend bool operator==(const FigureCounts&, const FigureCounts&) = default;
};

// Integer counts, so shards add up exactly.
struct ReliabilityCounts {
    std::int64_t analysed = 0;
    std::int64_t failures[LimitStateCount] = {};
    // Of the samples that do not stand, those ended by a numerical fault
    // proper rather than a wall that collapses: still counted as failures
    // (nothing shows that they stand), and said so in the report.
    std::int64_t faults = 0;
    bool cancelled = false;
    // Per variation: the samples whose normal factor came out at or below
    // zero and was drawn again.
    std::vector<std::int64_t> truncated;
    std::vector<FigureCounts> figures;  // |M|, |w|, then each anchor's force
};

// A figure rounded to four significant digits, as FigureCounts keeps it.
[[nodiscard]] double RoundedFigure(double value);
// The nearest-rank percentile (0 < percent <= 100) of the counted figures:
// the smallest value that at least percent % of the samples do not exceed.
[[nodiscard]] double Percentile(const FigureCounts& figure, double percent);
// What the counts say of one limit state: the probability of failure
// Pf = failures / analysed (0 before any sample), its exact 95 %
// (Clopper-Pearson) interval
// and the reliability index beta = -Phi^-1(Pf).
struct FailureEstimate {
    double pf = 0;
    Interval interval;
    double beta = 0;
};
[[nodiscard]] FailureEstimate EstimateFailure(const ReliabilityCounts& counts, LimitState state);

// Which limit states an outcome violates, as bits 1 << state. A wall that
// does not stand has no moment, displacement or anchor force to check and is
// counted as failing every limit state.
[[nodiscard]] unsigned FailedLimitStates(const ReliabilityOptions& options, const Outcome& outcome);

// The factors of sample i (0-based, of the whole study): variation k takes
// the normal number of draw k of SampleNormal(seed, i, k). A normal factor
// at or below zero is drawn again from draw k + r MaxVariations, r = 1, 2,
// ..., so the redraw too depends on the sample alone, not on the thread or
// the shard; truncated[k] (when given) tells whether that happened.
void SampleFactors(const ReliabilityOptions& options, std::int64_t sample, std::span<Factor> factors,
                   std::span<bool> truncated = {});

// The factors of the n-th sample of the shard of options into factors (room
// for MaxVariations), each redraw of variation k added to truncated[k]; the
// factors drawn, one per variation (at most MaxVariations).
std::span<const Factor> DrawShardSample(const ReliabilityOptions& options, std::int64_t n,
                                        std::span<Factor, MaxVariations> factors,
                                        std::vector<std::int64_t>& truncated);

// How many samples of the study fall in the shard of options.
[[nodiscard]] std::int64_t ShardSamples(const ReliabilityOptions& options);

// Analyses the samples of the shard of options on copies of problem. Of
// more than MaxVariations variations only the first MaxVariations are drawn.
[[nodiscard]] ReliabilityCounts RunReliability(const ProblemData& problem, const ReliabilityOptions& options,
                                               Progress* progress = nullptr);

// One line per studied limit state:
//   "limit state: <name>  failures: <f> of <n>  Pf = <p> (95 % Clopper-Pearson CI <a>..<b>)  beta = <beta>"
// after a line with the samples and the seed and one with the share of
// truncated draws of each normal variation. Pf below 10^-3 is written in
// scientific notation; with no failure the line gives the one-sided 95 %
// upper bound and beta at that bound ("beta > b"). Then the percentiles
// 5/50/95 of |M|, |w| and each anchor force over the walls that stand.
// With designBeta set, DesignLengthReport instead.
[[nodiscard]] std::string ReliabilityReport(const ReliabilityOptions& options,
                                            const ReliabilityCounts& counts);
// A probability as the reports print it: four decimals, or below 10^-3
// four significant digits in scientific notation ("1.498e-05"); "0".
[[nodiscard]] std::string ProbabilityText(double p);
// A reliability index with three decimals, "inf" and "-inf" where Pf is 0 or 1.
[[nodiscard]] std::string BetaText(double beta);
// Its first lines: the samples, the seed and the varied parameters with their redraws.
[[nodiscard]] std::string ReliabilityHeader(const ReliabilityOptions& options,
                                            const ReliabilityCounts& counts);

// The partial result of a shard as text: the options that decide the
// figures, which shard it is, and the integer counts. Numbers are written in
// the C locale's shortest form that reads back to the same double.
[[nodiscard]] std::string ShardText(const ReliabilityOptions& options, const ReliabilityCounts& counts);
// The shard's lines are followed by an end line "end N CHECKSUM": the count
// of samples analysed and the FNV-1a checksum (16 hexadecimal digits) of
// every byte before it, so that a shard cut anywhere, edited, or with a line
// lost or repeated is refused rather than merged into wrong figures.
[[nodiscard]] std::uint64_t ShardChecksum(std::string_view lines);
// lines followed by their end line.
[[nodiscard]] std::string SealShardText(std::string lines, std::int64_t analysed);
// Reads a shard text back (LF or CR LF line ends): nothing, and why with the
// number of the line, on anything malformed.
struct ShardRead {
    bool ok = false;
    std::string message;
    // Where the shard came from (its file), for the messages of MergeShards;
    // "shard K/M" when empty.
    std::string source;
    // The lines of the options, in the order they were written, so that a
    // merge can name the option in which two shards differ.
    std::vector<std::string> optionLines;
    ReliabilityOptions options;
    ReliabilityCounts counts;
};
[[nodiscard]] ShardRead ReadShardText(std::string_view text);
// The largest shard file read: a line per distinct rounded figure (four
// significant digits, some 9000 values a decade) keeps a real shard to
// megabytes; a gibibyte is no shard.
inline constexpr std::size_t MaxShardBytes = std::size_t{1} << 30;
// Sums the shards of one study: they must be of one problem (its digest)
// and agree in every option but the shard number, and shards 1..M must each
// be there exactly once. A mix is refused with a message naming both
// shards and what differs between them. The result
// has shard 1/1, so its report is the one of a single run.
[[nodiscard]] ShardRead MergeShards(const std::vector<ShardRead>& shards);

}  // namespace qvr::study
