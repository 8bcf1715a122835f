// The reliability study, its report and its shard files.
#include "studies/study_reliability.h"

#include "model/datafile.h"
#include "model/numbers.h"
#include "studies/study_design_length.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace qvr::study {

namespace {

constexpr const char* ShardHeader = "QVR2000 reliability shard 1";
constexpr const char* LimitStateKeys[LimitStateCount] = {"does-not-stand", "moment", "displacement",
                                                         "anchor"};

// The shortest decimal form that reads back to the same double, in the C locale.
std::string Exact(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

bool ReadExact(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

template <class Integer> bool ReadInteger(std::string_view text, Integer& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::string ProbabilityText(double p) {
    if (p == 0.0) return "0";
    if (p >= 1e-3) return Fixed(p, 0, 4);
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, p, std::chars_format::scientific, 3).ptr;
    return std::string(buffer, end);
}

namespace {

// A figure with four significant digits, in the C locale.
std::string FourDigits(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4).ptr;
    return std::string(buffer, end);
}

const char* FigureUnit(const std::string& name) {
    if (name == "|M|") return "kNm/m";
    if (name == "|w|") return "m";
    return "kN/m";
}

FigureCounts& FigureNamed(std::vector<FigureCounts>& figures, const std::string& name) {
    for (FigureCounts& f : figures)
        if (f.name == name) return f;
    figures.push_back({name, {}});
    return figures.back();
}

// Adds the figures of a wall that stands to the counts.
void CountFigures(const Outcome& outcome, int points, std::vector<FigureCounts>& figures) {
    ++FigureNamed(figures, "|M|").counts[RoundedFigure(outcome.maxM)];
    ++FigureNamed(figures, "|w|").counts[RoundedFigure(outcome.maxW)];
    for (int j = 0; j <= points; ++j)
        if (outcome.hasAnchor[j])
            ++FigureNamed(figures, Concat("F", Int(j, 0))).counts[RoundedFigure(outcome.anchorForce[j])];
}

// The figures in the order of the report: |M|, |w|, then the anchors by point.
void SortFigures(std::vector<FigureCounts>& figures) {
    auto order = [](const FigureCounts& f) {
        if (f.name == "|M|") return -2;
        if (f.name == "|w|") return -1;
        return std::atoi(f.name.c_str() + 1);
    };
    std::sort(figures.begin(), figures.end(),
              [&](const FigureCounts& a, const FigureCounts& b) { return order(a) < order(b); });
}

void AddCounts(ReliabilityCounts& sum, const ReliabilityCounts& part) {
    sum.analysed += part.analysed;
    sum.faults += part.faults;
    for (int k = 0; k < LimitStateCount; ++k) sum.failures[k] += part.failures[k];
    if (sum.truncated.size() < part.truncated.size()) sum.truncated.resize(part.truncated.size(), 0);
    for (std::size_t k = 0; k < part.truncated.size(); ++k) sum.truncated[k] += part.truncated[k];
    for (const FigureCounts& f : part.figures) {
        FigureCounts& target = FigureNamed(sum.figures, f.name);
        for (const auto& [value, count] : f.counts) target.counts[value] += count;
    }
    SortFigures(sum.figures);
}

}  // namespace

std::string BetaText(double beta) {
    if (std::isinf(beta)) return beta > 0 ? "inf" : "-inf";
    const std::string text = Fixed(beta, 0, 3);
    return text == "-0.000" ? "0.000" : text;  // -Phi^-1(0.5) is -0
}

bool LimitStateStudied(const ReliabilityOptions& options, LimitState state) {
    switch (state) {
    case DoesNotStand:
        return true;
    case MomentAbove:
        return options.momentCapacity.has_value();
    case DisplacementAbove:
        return options.maxDisplacement.has_value();
    case AnchorForceAbove:
        return options.anchorCapacity.has_value();
    case LimitStateCount:
        break;
    }
    return false;
}

std::string LimitStateName(const ReliabilityOptions& options, LimitState state) {
    switch (state) {
    case DoesNotStand:
        return "does not stand";
    case MomentAbove:
        return Concat("|M| above ", Exact(options.momentCapacity.value_or(0)), " kNm/m");
    case DisplacementAbove:
        return Concat("|w| above ", Exact(options.maxDisplacement.value_or(0)), " m");
    case AnchorForceAbove:
        return Concat("anchor force above ", Exact(options.anchorCapacity.value_or(0)), " kN/m");
    case LimitStateCount:
        break;
    }
    return {};
}

unsigned FailedLimitStates(const ReliabilityOptions& options, const Outcome& outcome) {
    if (!outcome.stands) return (1u << LimitStateCount) - 1;
    unsigned failed = 0;
    if (options.momentCapacity && outcome.maxM > *options.momentCapacity) failed |= 1u << MomentAbove;
    if (options.maxDisplacement && outcome.maxW > *options.maxDisplacement) failed |= 1u << DisplacementAbove;
    if (options.anchorCapacity && outcome.maxAnchorForce > *options.anchorCapacity)
        failed |= 1u << AnchorForceAbove;
    return failed;
}

std::string ProblemDigest(const ProblemData& problem) {
    const std::uint64_t hash = ShardChecksum(WriteProblemText(problem));
    std::string hex(16, '0');
    for (int k = 0; k < 16; ++k)
        hex[static_cast<std::size_t>(k)] = "0123456789abcdef"[(hash >> (60 - 4 * k)) & 15];
    return hex;
}

Distribution DistributionOf(const ReliabilityOptions& options, const Variation& variation) {
    return variation.distribution.value_or(options.distribution);
}

namespace {

// A lognormal factor exp(mu + sigma z), sigma^2 = ln(1 + V^2), mu = -sigma^2/2:
// beyond V of about 1e154 sigma^2 is no longer finite (every factor would be
// NaN), and long before that nearly every factor is practically zero (at V =
// 1e153 the median factor is 1e-153). A factor below MinLognormalFactor of
// its mean takes the parameter away as surely as a zero, so more than
// MaxTruncatedShare of the draws below it is refused, as a normal factor at or
// below zero is.
constexpr double MinLognormalFactor = 1e-6;

std::optional<std::string> RefusedLognormal(const Variation& v) {
    const double sigma2 = std::log1p(v.cov * v.cov);
    const double sigma = std::sqrt(sigma2);
    const std::string name = Concat(ParameterName(v.parameter), " = ", Exact(v.cov));
    if (!std::isfinite(sigma2) || !std::isfinite(-0.5 * sigma2))
        return Concat(name, ": the lognormal distribution of this coefficient of variation has no finite "
                            "parameters (sigma^2 = ln(1 + V^2) overflows)");
    if (!(sigma > 0)) return std::nullopt;
    const double share = NormalCdf((std::log(MinLognormalFactor) + 0.5 * sigma2) / sigma);
    if (share > MaxTruncatedShare)
        return Concat(name,
                      ": a lognormal factor of this coefficient of variation is below 1e-6 of its mean in ",
                      Fixed(100.0 * share, 0, 2), " % of the samples (at most 1 % may be)");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RefusedVariation(const ReliabilityOptions& options) {
    for (const Variation& v : options.variations) {
        if (IsShift(v.parameter)) continue;
        if (DistributionOf(options, v) == Distribution::Lognormal) {
            if (auto refused = RefusedLognormal(v)) return refused;
            continue;
        }
        const double share = NormalTruncatedShare(v.cov);
        if (share > MaxTruncatedShare)
            return Concat(ParameterName(v.parameter), " = ", Exact(v.cov),
                          ": a normal factor of this coefficient of variation is zero or negative in ",
                          Fixed(100.0 * share, 0, 2),
                          " % of the samples (at most 1 % are redrawn); take the lognormal "
                          "distribution for it, which is never negative");
    }
    return std::nullopt;
}

void SampleFactors(const ReliabilityOptions& options, std::int64_t sample, std::span<Factor> factors,
                   std::span<bool> truncated) {
    // Far more redraws than a share of 1 % at or below zero ever needs.
    constexpr std::uint64_t MaxRedraws = 1000;
    const auto i = static_cast<std::uint64_t>(sample);
    for (std::size_t k = 0; k < options.variations.size() && k < factors.size(); ++k) {
        const Variation& v = options.variations[k];
        if (k < truncated.size()) truncated[k] = false;
        if (IsShift(v.parameter)) {
            factors[k] = {v.parameter, v.cov * SampleNormal(options.seed, i, k)};
            continue;
        }
        const Distribution distribution = DistributionOf(options, v);
        double factor = FactorFromNormal(distribution, v.cov, SampleNormal(options.seed, i, k));
        for (std::uint64_t r = 1; factor <= 0.0 && r <= MaxRedraws; ++r) {
            if (k < truncated.size()) truncated[k] = true;
            factor =
                FactorFromNormal(distribution, v.cov, SampleNormal(options.seed, i, k + r * MaxVariations));
        }
        factors[k] = {v.parameter, factor > 0.0 ? factor : 1.0};
    }
}

double RoundedFigure(double value) {
    if (value == 0.0 || !std::isfinite(value)) return value;
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 3).ptr;
    double rounded = value;
    std::from_chars(buffer, end, rounded);
    return rounded;
}

double Percentile(const FigureCounts& figure, double percent) {
    std::int64_t total = 0;
    for (const auto& entry : figure.counts) total += entry.second;
    if (total == 0) return 0.0;
    const auto rank = std::max<std::int64_t>(
        1, static_cast<std::int64_t>(std::ceil(percent / 100.0 * static_cast<double>(total) - 1e-9)));
    std::int64_t seen = 0;
    for (const auto& [value, count] : figure.counts) {
        seen += count;
        if (seen >= rank) return value;
    }
    return figure.counts.rbegin()->first;
}

std::span<const Factor> DrawShardSample(const ReliabilityOptions& options, std::int64_t n,
                                        std::span<Factor, MaxVariations> factors,
                                        std::vector<std::int64_t>& truncated) {
    const std::size_t variations = std::min(options.variations.size(), MaxVariations);
    bool redrawn[MaxVariations];
    const std::int64_t sample = options.shard - 1 + n * options.shards;
    SampleFactors(options, sample, factors.first(variations), std::span(redrawn, variations));
    for (std::size_t k = 0; k < variations; ++k)
        if (redrawn[k]) ++truncated[k];
    return factors.first(variations);
}

std::int64_t ShardSamples(const ReliabilityOptions& options) {
    const std::int64_t first = options.shard - 1;
    if (options.samples <= first) return 0;
    return (options.samples - 1 - first) / options.shards + 1;
}

ReliabilityCounts RunReliability(const ProblemData& problem, const ReliabilityOptions& options,
                                 Progress* progress) {
    const std::int64_t count = ShardSamples(options);
    const std::size_t variations = std::min(options.variations.size(), MaxVariations);
    // Each thread counts into a slot of its own, summed once every sample is
    // in: integer sums, whose order does not matter, so the counts are the
    // same on any number of threads, and the memory is that of the counts
    // (a few per distinct rounded figure), whatever the number of samples.
    TaskArena arena(options.threads);
    std::vector<ReliabilityCounts> slots(static_cast<std::size_t>(std::max(1, arena.Threads())));
    for (ReliabilityCounts& slot : slots) slot.truncated.assign(variations, 0);
    const bool finished =
        arena.RunSlotted(static_cast<int>(count), progress, [&](Workspace& workspace, int slot, int n) {
            ReliabilityCounts& counts = slots[static_cast<std::size_t>(slot)];
            Factor room[MaxVariations];
            const auto factors = DrawShardSample(options, n, room, counts.truncated);
            const Outcome outcome = Analyse(workspace, problem, factors);
            const unsigned bits = FailedLimitStates(options, outcome);
            for (int s = 0; s < LimitStateCount; ++s)
                if ((bits >> s) & 1u) ++counts.failures[s];
            ++counts.analysed;
            if (outcome.fault) ++counts.faults;
            if (outcome.stands) CountFigures(outcome, problem.General.NL, counts.figures);
        });
    ReliabilityCounts counts;
    counts.cancelled = !finished;
    if (!finished) return counts;
    counts.truncated.assign(variations, 0);
    for (const ReliabilityCounts& slot : slots) AddCounts(counts, slot);
    SortFigures(counts.figures);
    return counts;
}

FailureEstimate EstimateFailure(const ReliabilityCounts& counts, LimitState state) {
    FailureEstimate e;
    const std::int64_t failures = counts.failures[state];
    if (counts.analysed > 0) e.pf = static_cast<double>(failures) / static_cast<double>(counts.analysed);
    e.interval = ClopperPearsonInterval(failures, counts.analysed);
    e.beta = ReliabilityIndex(e.pf);
    return e;
}

namespace {

// "varied: EI normal cov 0.3, Kp lognormal cov 0.1, Zw:right normal sd 0.3 m".
std::string VariedLine(const ReliabilityOptions& options) {
    std::string line;
    for (const Variation& v : options.variations)
        line += Concat(line.empty() ? "" : ", ", ParameterName(v.parameter), " ",
                       IsShift(v.parameter)
                           ? Concat("normal sd ", Exact(v.cov), " m")
                           : Concat(DistributionName(DistributionOf(options, v)), " cov ", Exact(v.cov)));
    return line.empty() ? line : Concat("varied: ", line, "\n");
}

// "normal factors at or below zero, drawn again: EI 86 of 200000 (0.043 %)", for the normal factors.
std::string TruncationLine(const ReliabilityOptions& options, const ReliabilityCounts& counts) {
    std::string line;
    for (std::size_t k = 0; k < counts.truncated.size() && k < options.variations.size(); ++k) {
        const Variation& v = options.variations[k];
        if (IsShift(v.parameter) || DistributionOf(options, v) != Distribution::Normal) continue;
        const double share = counts.analysed > 0 ? 100.0 * static_cast<double>(counts.truncated[k]) /
                                                       static_cast<double>(counts.analysed)
                                                 : 0.0;
        line += Concat(line.empty() ? "" : ", ", ParameterName(v.parameter), " ", Int(counts.truncated[k], 0),
                       " of ", Int(counts.analysed, 0), " (", Fixed(share, 0, 3), " %)");
    }
    return line.empty() ? line : Concat("normal factors at or below zero, drawn again: ", line, "\n");
}

std::string LimitStateLine(const ReliabilityOptions& options, const ReliabilityCounts& counts,
                           LimitState state) {
    const std::int64_t failures = counts.failures[state];
    const FailureEstimate e = EstimateFailure(counts, state);
    std::string line =
        Concat("limit state: ", LimitStateName(options, state), "  failures: ", Int(failures, 0), " of ",
               Int(counts.analysed, 0), "  Pf = ", ProbabilityText(e.pf));
    if (failures == 0 && counts.analysed > 0) {
        const double bound = UpperBoundNoFailure(counts.analysed);
        return Concat(line, " (one-sided 95 % upper bound ", ProbabilityText(bound), ")  beta > ",
                      BetaText(ReliabilityIndex(bound)), "\n");
    }
    return Concat(line, " (95 % Clopper-Pearson CI ", ProbabilityText(e.interval.low), "..",
                  ProbabilityText(e.interval.high), ")  beta = ", BetaText(e.beta), "\n");
}

std::string PercentileLines(const ReliabilityCounts& counts) {
    std::string out;
    for (const FigureCounts& f : counts.figures) {
        std::int64_t stand = 0;
        for (const auto& entry : f.counts) stand += entry.second;
        if (stand == 0) continue;
        out +=
            Concat("percentiles 5/50/95 % of ", f.name, " over ", Int(stand, 0),
                   " walls that stand: ", FourDigits(Percentile(f, 5)), " / ", FourDigits(Percentile(f, 50)),
                   " / ", FourDigits(Percentile(f, 95)), " ", FigureUnit(f.name), "\n");
    }
    return out;
}

}  // namespace

std::string ReliabilityHeader(const ReliabilityOptions& options, const ReliabilityCounts& counts) {
    std::string out = Concat("samples: ", Int(counts.analysed, 0), "  seed: ", std::to_string(options.seed),
                             "  distribution: ", DistributionName(options.distribution), "\n");
    out += VariedLine(options);
    return out + TruncationLine(options, counts);
}

std::string ReliabilityReport(const ReliabilityOptions& options, const ReliabilityCounts& counts) {
    if (options.designBeta) return DesignLengthReport(options, counts);
    std::string out = ReliabilityHeader(options, counts);
    for (int s = 0; s < LimitStateCount; ++s) {
        const auto state = static_cast<LimitState>(s);
        if (LimitStateStudied(options, state)) out += LimitStateLine(options, counts, state);
    }
    if (counts.faults > 0)
        out += Concat("of the samples that do not stand, ", Int(counts.faults, 0),
                      " ended in a numerical fault, not a collapse of the wall\n");
    return out + PercentileLines(counts);
}

namespace {

// The counts beyond the failures: "truncated K N" for variation K (from 1)
// and "figure NAME VALUE N" for each rounded figure of the walls that stand.
std::string FigureLines(const ReliabilityCounts& counts) {
    std::string out;
    for (std::size_t k = 0; k < counts.truncated.size(); ++k)
        out += Concat("truncated ", std::to_string(k + 1), " ", std::to_string(counts.truncated[k]), "\n");
    for (const FigureCounts& f : counts.figures)
        for (const auto& [value, count] : f.counts)
            out += Concat("figure ", f.name, " ", Exact(value), " ", std::to_string(count), "\n");
    return out;
}

// Reads a line of FigureLines into counts; false when it is malformed.
bool ReadFigureLine(const std::string& key, const std::string& value, ReliabilityCounts& counts) {
    std::istringstream fields(value);
    std::string first, second, third;
    fields >> first >> second >> third;
    std::string rest;
    if (fields >> rest) return false;
    if (key == "truncated") {
        std::size_t k = 0;
        std::int64_t n = 0;
        if (!third.empty() || !ReadInteger(first, k) || k < 1 || k > MaxVariations ||
            !ReadInteger(second, n) || n < 0)
            return false;
        if (counts.truncated.size() < k) counts.truncated.resize(k, 0);
        counts.truncated[k - 1] = n;
        return true;
    }
    double figure = 0;
    std::int64_t n = 0;
    if (first.empty() || !ReadExact(second, figure) || !ReadInteger(third, n) || n < 1) return false;
    FigureNamed(counts.figures, first).counts[figure] = n;
    return true;
}

}  // namespace

std::string ShardText(const ReliabilityOptions& options, const ReliabilityCounts& counts) {
    std::string out = Concat(ShardHeader, "\n");
    out += Concat("problem ", options.problem, "\n");
    if (!options.digest.empty()) out += Concat("problem-digest ", options.digest, "\n");
    out += Concat("samples ", std::to_string(options.samples), "\n");
    out += Concat("seed ", std::to_string(options.seed), "\n");
    out += Concat("distribution ", DistributionName(options.distribution), "\n");
    for (const Variation& v : options.variations)
        out += Concat("cov ", ParameterName(v.parameter), " ", Exact(v.cov),
                      v.distribution ? Concat(" ", DistributionName(*v.distribution)) : "", "\n");
    if (options.momentCapacity) out += Concat("moment-capacity ", Exact(*options.momentCapacity), "\n");
    if (options.maxDisplacement) out += Concat("max-displacement ", Exact(*options.maxDisplacement), "\n");
    if (options.anchorCapacity) out += Concat("anchor-capacity ", Exact(*options.anchorCapacity), "\n");
    if (options.designBeta) out += Concat("design-length ", Exact(*options.designBeta), "\n");
    if (!options.lengths.empty()) {
        out += "lengths";
        for (const double length : options.lengths) out += Concat(" ", Exact(length));
        out += "\n";
    }
    out += Concat("shard ", std::to_string(options.shard), "/", std::to_string(options.shards), "\n");
    out += Concat("analysed ", std::to_string(counts.analysed), "\n");
    for (int s = 0; s < LimitStateCount; ++s)
        out += Concat("failures ", LimitStateKeys[s], " ", std::to_string(counts.failures[s]), "\n");
    if (counts.faults > 0) out += Concat("faults ", std::to_string(counts.faults), "\n");
    return SealShardText(out + FigureLines(counts), counts.analysed);
}

std::uint64_t ShardChecksum(std::string_view lines) {
    // FNV-1a, 64 bits: any changed, added, lost or swapped byte changes it.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : lines) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string SealShardText(std::string lines, std::int64_t analysed) {
    char hex[17];
    const std::uint64_t checksum = ShardChecksum(lines);
    for (int k = 0; k < 16; ++k) hex[k] = "0123456789abcdef"[(checksum >> (60 - 4 * k)) & 15];
    hex[16] = '\0';
    lines += Concat("end ", std::to_string(analysed), " ", hex, "\n");
    return lines;
}

namespace {

// One "key value" line of a shard (not the header, not the end line) into
// read; false when it cannot be read.
bool ReadShardField(const std::string& key, const std::string& value, ShardRead& read) {
    ReliabilityOptions& o = read.options;
    double real = 0;
    auto capacity = [&](std::optional<double>& target) {
        if (!ReadExact(value, real)) return false;
        target = real;
        return true;
    };
    bool good = true;
    if (key == "problem") {
        o.problem = value;
    } else if (key == "problem-digest") {
        o.digest = value;
        good = value.size() == 16 && value.find_first_not_of("0123456789abcdef") == std::string::npos;
    } else if (key == "samples") {
        good = ReadInteger(value, o.samples) && o.samples > 0;
    } else if (key == "seed") {
        good = ReadInteger(value, o.seed);
    } else if (key == "distribution") {
        good = value == "normal" || value == "lognormal";
        o.distribution = value == "normal" ? Distribution::Normal : Distribution::Lognormal;
    } else if (key == "cov") {
        const std::size_t gap = value.find(' ');
        const auto parameter = ParseParameter(std::string_view(value).substr(0, gap));
        std::string figure = gap == std::string::npos ? std::string() : value.substr(gap + 1);
        std::optional<Distribution> own;
        const std::size_t named = figure.find(' ');
        if (named != std::string::npos) {
            const std::string name = figure.substr(named + 1);
            if (name == "normal") own = Distribution::Normal;
            if (name == "lognormal") own = Distribution::Lognormal;
            good = own.has_value();
            figure.resize(named);
        }
        good = good && parameter && gap != std::string::npos && ReadExact(figure, real) && real >= 0;
        if (good) o.variations.emplace_back(*parameter, real, own);
    } else if (key == "moment-capacity") {
        good = capacity(o.momentCapacity);
    } else if (key == "max-displacement") {
        good = capacity(o.maxDisplacement);
    } else if (key == "anchor-capacity") {
        good = capacity(o.anchorCapacity);
    } else if (key == "design-length") {
        good = capacity(o.designBeta);
    } else if (key == "lengths") {
        std::istringstream fields(value);
        std::string field;
        while (good && fields >> field) {
            good = ReadExact(field, real) && real > 0;
            o.lengths.push_back(real);
        }
        good = good && !o.lengths.empty();
    } else if (key == "shard") {
        const std::size_t slash = value.find('/');
        good = slash != std::string::npos && ReadInteger(value.substr(0, slash), o.shard) &&
               ReadInteger(value.substr(slash + 1), o.shards) && o.shards >= 1 && o.shard >= 1 &&
               o.shard <= o.shards;
    } else if (key == "analysed") {
        good = ReadInteger(value, read.counts.analysed) && read.counts.analysed >= 0;
    } else if (key == "failures") {
        const std::size_t gap = value.find(' ');
        const std::string name = value.substr(0, gap);
        const auto* found = std::find_if(std::begin(LimitStateKeys), std::end(LimitStateKeys),
                                         [&](const char* k) { return name == k; });
        good = found != std::end(LimitStateKeys) && gap != std::string::npos &&
               ReadInteger(value.substr(gap + 1), read.counts.failures[found - std::begin(LimitStateKeys)]);
    } else if (key == "faults") {
        good = ReadInteger(value, read.counts.faults) && read.counts.faults >= 0;
    } else if (key == "truncated" || key == "figure") {
        good = ReadFigureLine(key, value, read.counts);
    } else {
        good = false;
    }
    return good;
}

// What makes a line unique in a shard: its key, with the parameter or limit
// state for cov, failures and truncated lines, and the figure and value for
// a figure line.
std::string ShardLineIdentity(const std::string& key, const std::string& value) {
    if (key != "cov" && key != "failures" && key != "truncated" && key != "figure") return key;
    const std::size_t keyed = key == "figure" ? value.find(' ', value.find(' ') + 1) : value.find(' ');
    return Concat(key, " ", value.substr(0, keyed));
}

}  // namespace

ShardRead ReadShardText(std::string_view text) {
    ShardRead read;
    int number = 0;  // of the line being read
    auto refuse = [&](const std::string& why) {
        read = ShardRead{};
        read.message = Concat("line ", Int(number, 0), ": ", why);
        return read;
    };
    ReliabilityOptions& o = read.options;
    // The lines as the writer wrote them (line ends made LF), for the checksum.
    std::string lines;
    std::map<std::string, int> seen;  // key (with its parameter or limit state) -> line
    bool ended = false;
    while (!text.empty()) {
        ++number;
        const std::size_t eol = text.find('\n');
        std::string line(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (ended) return refuse("there is more after the end line");
        if (number == 1) {
            if (line != ShardHeader) return refuse("not a reliability shard");
            lines += line + "\n";
            continue;
        }
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (key == "end") {
            if (eol == std::string_view::npos) return refuse("the end line is cut short");
            const std::size_t gap = value.find(' ');
            std::int64_t samples = -1;
            if (gap == std::string::npos || !ReadInteger(value.substr(0, gap), samples) ||
                value.size() - gap - 1 != 16)
                return refuse(Concat("cannot read the end line \"", line, "\""));
            const std::string expected = SealShardText(lines, samples);
            if (expected.substr(lines.size()) != line + "\n")
                return refuse("the checksum does not match the lines before it: the shard was changed");
            ended = true;
            if (seen.count("analysed") == 0 || samples != read.counts.analysed)
                return refuse("the end line's count of samples differs from the analysed line");
            continue;
        }
        // Each line once; cov and failures once for each parameter or limit state.
        const std::string which = ShardLineIdentity(key, value);
        if (const auto earlier = seen.find(which); earlier != seen.end())
            return refuse(Concat("\"", line, "\" repeats line ", Int(earlier->second, 0)));
        seen.emplace(which, number);
        const bool good = ReadShardField(key, value, read);
        if (!good) return refuse(Concat("cannot read the line \"", line, "\""));
        if (seen.count("shard") == 0) read.optionLines.push_back(line);
        lines += line + "\n";
    }
    if (number == 0) return refuse("the file is empty, not a reliability shard");
    if (!ended) return refuse("the shard ends here, without its end line: it is cut short");
    // The end line is the last line read: missing lines are named there.
    for (const char* required : {"problem", "samples", "seed", "distribution", "shard"})
        if (seen.count(required) == 0) return refuse(Concat("the shard has no \"", required, "\" line"));
    for (const char* state : LimitStateKeys)
        if (seen.count(Concat("failures ", state)) == 0)
            return refuse(Concat("the shard has no \"failures ", state, "\" line"));
    if (o.variations.empty()) return refuse("the shard has no \"cov\" line");
    if (read.counts.analysed != ShardSamples(o))
        return refuse("the shard did not analyse all of its samples");
    for (const std::int64_t f : read.counts.failures)
        if (f < 0 || f > read.counts.analysed) return refuse("a count of failures is out of range");
    for (const std::int64_t t : read.counts.truncated)
        if (t > read.counts.analysed) return refuse("a count of redrawn factors is out of range");
    SortFigures(read.counts.figures);
    read.ok = true;
    return read;
}

namespace {

std::string SourceOf(const ShardRead& s) {
    return s.source.empty() ? Concat("shard ", Int(s.options.shard, 0), "/", Int(s.options.shards, 0))
                            : s.source;
}

std::string ProblemOf(const ShardRead& s) {
    return Concat("\"", s.options.problem, "\" (digest ",
                  s.options.digest.empty() ? "none" : s.options.digest, ")");
}

// Why shard s cannot merge with first, or nothing.
std::optional<std::string> Mismatch(const ShardRead& first, const ShardRead& s) {
    if (s.options.digest != first.options.digest || s.options.problem != first.options.problem)
        return Concat(SourceOf(s), " is of the problem ", ProblemOf(s), ", ", SourceOf(first), " of ",
                      ProblemOf(first), ": shards of two problems do not merge");
    const std::size_t n = std::max(s.optionLines.size(), first.optionLines.size());
    for (std::size_t k = 0; k < n; ++k) {
        const std::string a = k < first.optionLines.size() ? first.optionLines[k] : std::string("nothing");
        const std::string b = k < s.optionLines.size() ? s.optionLines[k] : std::string("nothing");
        if (a != b)
            return Concat(SourceOf(s), " has \"", b, "\" where ", SourceOf(first), " has \"", a,
                          "\": the shards belong to different studies");
    }
    ReliabilityOptions a = first.options, b = s.options;
    a.shard = b.shard = 1;
    a.threads = b.threads;
    if (!(a == b)) return Concat(SourceOf(s), " and ", SourceOf(first), " belong to different studies");
    if (s.options.shards != first.options.shards)
        return Concat(SourceOf(s), " is one of ", Int(s.options.shards, 0), " shards, ", SourceOf(first),
                      " one of ", Int(first.options.shards, 0));
    return std::nullopt;
}

}  // namespace

ShardRead MergeShards(const std::vector<ShardRead>& shards) {
    ShardRead merged;
    if (shards.empty()) {
        merged.message = "no shards";
        return merged;
    }
    ReliabilityOptions common = shards.front().options;
    common.shard = 1;
    std::vector<bool> seen(static_cast<std::size_t>(common.shards), false);
    for (const ShardRead& s : shards) {
        if (const auto why = Mismatch(shards.front(), s)) {
            merged.message = *why;
            return merged;
        }
        if (seen[static_cast<std::size_t>(s.options.shard - 1)]) {
            merged.message = Concat("shard ", Int(s.options.shard, 0), " is given twice");
            return merged;
        }
        seen[static_cast<std::size_t>(s.options.shard - 1)] = true;
        AddCounts(merged.counts, s.counts);
    }
    const auto missing = std::find(seen.begin(), seen.end(), false);
    if (missing != seen.end()) {
        merged.message = Concat("shard ", Int(missing - seen.begin() + 1, 0), " of ", Int(common.shards, 0),
                                " is missing");
        return merged;
    }
    merged.options = common;
    merged.options.shards = 1;
    merged.optionLines = shards.front().optionLines;
    merged.ok = true;
    return merged;
}

}  // namespace qvr::study
