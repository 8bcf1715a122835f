// The normal distribution, Wilson's and the exact binomial interval and the random numbers of the samples.
#include "studies/study_statistics.h"

#include <boost/math/special_functions/beta.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace qvr::study {

double NormalCdf(double x) {
    return 0.5 * std::erfc(-x / std::numbers::sqrt2);
}

double InverseNormalCdf(double p) {
    if (!(p >= 0.0 && p <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
    if (p == 0.0) return -std::numeric_limits<double>::infinity();
    if (p == 1.0) return std::numeric_limits<double>::infinity();
    // 1 - p is exact for p above one half, and the lower tail keeps the
    // relative accuracy that p close to 1 has lost.
    if (p > 0.5) return -InverseNormalCdf(1.0 - p);
    // P. J. Acklam, "An algorithm for computing the inverse normal cumulative
    // distribution function" (2003): a rational function in the centre, one
    // in sqrt(-2 ln p) in the tail.
    constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                            1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                            6.680131188771972e+01, -1.328068155288572e+01};
    constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                            -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                            3.754408661907416e+00};
    constexpr double tail = 0.02425;
    double x = 0;
    if (p < tail) {
        const double r = std::sqrt(-2.0 * std::log(p));
        x = (((((c[0] * r + c[1]) * r + c[2]) * r + c[3]) * r + c[4]) * r + c[5]) /
            ((((d[0] * r + d[1]) * r + d[2]) * r + d[3]) * r + 1.0);
    } else {
        const double s = p - 0.5;
        const double r = s * s;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * s /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
    }
    // One step of Halley's method on Phi(x) - p; the error of Phi through
    // erfc is relative, so the step keeps its accuracy deep in the tails.
    const double e = NormalCdf(x) - p;
    const double u = e * std::sqrt(2.0 * std::numbers::pi) * std::exp(0.5 * x * x);
    return x - u / (1.0 + 0.5 * x * u);
}

Interval WilsonInterval(std::int64_t failures, std::int64_t samples, double z) {
    if (samples <= 0) return {0.0, 1.0};
    const double n = static_cast<double>(samples);
    const double p = static_cast<double>(failures) / n;
    const double z2 = z * z;
    const double centre = p + z2 / (2.0 * n);
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    const double scale = 1.0 + z2 / n;
    // At no failures (or all) the bound on that side is exactly 0 (or 1).
    const double low = failures == 0 ? 0.0 : (centre - half) / scale;
    const double high = failures == samples ? 1.0 : (centre + half) / scale;
    return {low, high};
}

Interval ClopperPearsonInterval(std::int64_t failures, std::int64_t samples, double confidence) {
    if (samples <= 0 || failures < 0 || failures > samples) return {0.0, 1.0};
    const double alpha = 1.0 - confidence;
    const double f = static_cast<double>(failures);
    const double n = static_cast<double>(samples);
    Interval interval{0.0, 1.0};
    if (failures > 0) interval.low = boost::math::ibeta_inv(f, n - f + 1.0, alpha / 2.0);
    if (failures < samples) interval.high = boost::math::ibeta_inv(f + 1.0, n - f, 1.0 - alpha / 2.0);
    return interval;
}

double UpperBoundNoFailure(std::int64_t samples) {
    if (samples <= 0) return 1.0;
    return -std::expm1(std::log(0.05) / static_cast<double>(samples));
}

double ReliabilityIndex(double probability) {
    return -InverseNormalCdf(probability);
}

namespace {

constexpr std::uint64_t Golden = 0x9E3779B97F4A7C15ull;

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t SampleHash(std::uint64_t seed, std::uint64_t sample, std::uint64_t draw) {
    return Mix((Mix((Mix(seed + Golden) ^ sample) + Golden) ^ draw) + Golden);
}

double SampleUniform(std::uint64_t seed, std::uint64_t sample, std::uint64_t draw) {
    // (k + 0.5) / 2^53 for the top 53 bits k: never 0, never 1.
    const std::uint64_t k = SampleHash(seed, sample, draw) >> 11;
    return (static_cast<double>(k) + 0.5) * 0x1.0p-53;
}

double SampleNormal(std::uint64_t seed, std::uint64_t sample, std::uint64_t draw) {
    return InverseNormalCdf(SampleUniform(seed, sample, draw));
}

const char* DistributionName(Distribution distribution) {
    return distribution == Distribution::Normal ? "normal" : "lognormal";
}

double NormalTruncatedShare(double cov) {
    if (!(cov > 0)) return 0.0;
    return NormalCdf(-1.0 / cov);
}

double FactorFromNormal(Distribution distribution, double cov, double z) {
    if (distribution == Distribution::Normal) return 1.0 + cov * z;
    const double sigma2 = std::log1p(cov * cov);
    return std::exp(-0.5 * sigma2 + std::sqrt(sigma2) * z);
}

}  // namespace qvr::study
