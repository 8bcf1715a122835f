// The arithmetic of the reliability study: the standard normal distribution
// and its inverse, the Wilson interval of a probability, the reliability
// index, and the counter-based random numbers of the samples.
#pragma once

#include <cstdint>

namespace qvr::study {

// Phi(x), the standard normal distribution function.
[[nodiscard]] double NormalCdf(double x);
// Phi^-1(p) for 0 < p < 1: Acklam's rational approximation (relative error
// below 1.2e-9) refined by one step of Halley's method on erfc, which brings
// it to the accuracy of double arithmetic. -inf at 0, +inf at 1, NaN outside.
[[nodiscard]] double InverseNormalCdf(double p);

// The two-sided 95 % quantile of the normal distribution, Phi^-1(0.975).
inline constexpr double Z95 = 1.959963984540054;

struct Interval {
    double low = 0;
    double high = 0;
};
// Wilson's score interval for failures out of samples:
//   (p + z²/2n ± z sqrt(p(1-p)/n + z²/4n²)) / (1 + z²/n),  p = failures / n.
// Unlike p ± z sqrt(p(1-p)/n) it stays within 0..1 and does not collapse to
// a point when no sample (or every sample) fails. 0..1 for no samples.
[[nodiscard]] Interval WilsonInterval(std::int64_t failures, std::int64_t samples, double z = Z95);

// The exact (Clopper-Pearson) interval of a probability of which failures
// out of samples failed: the p at which failures or more (fewer) failures
// have a chance of (1 - confidence) / 2, from the inverse of the regularised
// incomplete beta function,
//   low = I^-1(alpha/2; f, n - f + 1),  high = I^-1(1 - alpha/2; f + 1, n - f),
// 0 at no failures, 1 when every sample failed. Its coverage is never below
// the confidence, where Wilson's is optimistic for the few failures of a
// rare event. 0..1 for no samples.
[[nodiscard]] Interval ClopperPearsonInterval(std::int64_t failures, std::int64_t samples,
                                              double confidence = 0.95);

// The exact one-sided 95 % upper bound of a probability of which no sample
// out of samples failed: the p with (1 - p)^n = 0.05, i.e. 1 - 0.05^(1/n)
// (the Clopper-Pearson bound; about 3/n). 1 for no samples.
[[nodiscard]] double UpperBoundNoFailure(std::int64_t samples);

// The reliability index beta = -Phi^-1(Pf): +inf for Pf = 0, -inf for Pf = 1.
[[nodiscard]] double ReliabilityIndex(double probability);

// The random numbers of the samples come from a hash of (seed, sample,
// draw), not from a stream: sample i draws the same numbers whichever thread
// computes it, in whatever order, in whichever shard. The hash is the
// finaliser of SplitMix64 (Steele, Lea and Flood 2014, the seeding
// generator of xoshiro) applied three times, folding in one key each time:
//   h = mix(mix(mix(seed + G) ^ sample + G) ^ draw + G),  G = 0x9E3779B97F4A7C15,
// and the top 53 bits give a uniform number in the open interval (0, 1).
[[nodiscard]] std::uint64_t SampleHash(std::uint64_t seed, std::uint64_t sample, std::uint64_t draw);
[[nodiscard]] double SampleUniform(std::uint64_t seed, std::uint64_t sample, std::uint64_t draw);
// A standard normal number by the inverse distribution function of SampleUniform.
[[nodiscard]] double SampleNormal(std::uint64_t seed, std::uint64_t sample, std::uint64_t draw);

enum class Distribution { Normal, Lognormal };

[[nodiscard]] const char* DistributionName(Distribution distribution);  // "normal", "lognormal"

// A factor of mean 1 and coefficient of variation cov for the standard
// normal number z. Normal: 1 + cov z, which may be zero or negative (the
// sampling redraws those, see NormalTruncatedShare). Lognormal:
// exp(mu + sigma z) with sigma² = ln(1 + cov²), mu = -sigma²/2, always above zero.
[[nodiscard]] double FactorFromNormal(Distribution distribution, double cov, double z);

// The share of normal factors 1 + cov z at or below zero, Phi(-1/cov): a
// negative friction coefficient, unit weight or stiffness has no meaning,
// so those draws are redrawn. Above MaxTruncatedShare the truncated
// distribution is no longer the normal one asked for, and the lognormal
// distribution is the one to take.
[[nodiscard]] double NormalTruncatedShare(double cov);
inline constexpr double MaxTruncatedShare = 0.01;

}  // namespace qvr::study
