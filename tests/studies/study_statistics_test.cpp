// The statistics of the reliability study against values computed to 40 digits, and the counter-based
// samples.
#include "studies/study_statistics.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qvr::study {
namespace {

namespace tolerance = test::tolerance;

// Phi^-1 after its Halley step: within a few units in the last place.
constexpr double QuantileRelativeTolerance = 4e-16;
// Published intervals are given to 1e-12 here.
constexpr double IntervalTolerance = 1e-12;
// Relative: the bounds of the interval against those solved by bisection on
// the binomial sums elsewhere.
constexpr double BisectedBound = 1e-9;
// beta 3 from a probability given to 17 digits: a few units in the last place of 3.
constexpr double IndexOfAGivenProbability = 1e-14;

TEST(InverseNormalCdf, MatchesHighPrecisionValuesFromTheCentreToTheFarTail) {
    struct Case {
        double p, x;
    };
    // x = sqrt(2) erfinv(2p - 1), to 40 digits (mpmath), rounded to 17.
    const Case cases[] = {
        {0.5, 0.0},
        {0.975, 1.9599639845400542},
        {0.95, 1.6448536269514727},
        {0.999, 3.0902323061678135},
        {0.3, -0.52440051270804078},
        {0.02425, -1.9729610513118849},  // where Acklam's tail and centre meet
        {0.0001, -3.7190164854556806},
        {1e-10, -6.3613409024040562},
        {1e-20, -9.2623400897984076},
        {1e-300, -37.047096299361199},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(InverseNormalCdf(c.p), c.x, QuantileRelativeTolerance * std::max(1.0, std::fabs(c.x)))
            << c.p;
    EXPECT_EQ(InverseNormalCdf(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(InverseNormalCdf(1.0), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(InverseNormalCdf(-0.1)));
    EXPECT_TRUE(std::isnan(InverseNormalCdf(std::numeric_limits<double>::quiet_NaN())));
}

// On the lower half, where p keeps its relative accuracy (above one half the
// rounding of p to a double alone moves x by eps / phi(x), 2e-8 at x = 6).
TEST(InverseNormalCdf, IsTheInverseOfTheDistributionFunctionOnTheLowerHalf) {
    constexpr double RoundTripTolerance = 1e-14;
    for (double x = -30.0; x <= 0.0; x += 0.03125)
        EXPECT_NEAR(InverseNormalCdf(NormalCdf(x)), x, RoundTripTolerance * std::max(1.0, std::fabs(x))) << x;
    for (double p = 0.5; p < 1.0; p += 0.015625)
        EXPECT_EQ(InverseNormalCdf(p), -InverseNormalCdf(1.0 - p)) << p;
}

TEST(ReliabilityIndex, IsMinusTheQuantileOfTheProbabilityOfFailure) {
    // Phi(-3) = 0.0013498980316300945 (mpmath): beta 3.
    EXPECT_NEAR(ReliabilityIndex(0.0013498980316300945), 3.0, IndexOfAGivenProbability);
    EXPECT_EQ(ReliabilityIndex(0.5), 0.0);
    EXPECT_NEAR(ReliabilityIndex(0.975), -Z95, tolerance::LastBits);
    EXPECT_EQ(ReliabilityIndex(0.0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReliabilityIndex(1.0), -std::numeric_limits<double>::infinity());
}

TEST(WilsonInterval, MatchesTheScoreIntervalAndStaysWithinZeroAndOne) {
    struct Case {
        long failures, samples;
        double low, high;
    };
    // Wilson (1927), z = 1.959963984540054.
    const Case cases[] = {
        {5, 10, 0.236593090512564, 0.763406909487436},
        {1, 100, 0.0017674320641406526, 0.054486196178705315},
        {2000, 4000, 0.48451255920349096, 0.515487440796509},
        {0, 10, 0.0, 0.2775327998628892},  // z^2 / (n + z^2)
        {10, 10, 1.0 - 0.2775327998628892, 1.0},
    };
    for (const Case& c : cases) {
        const Interval ci = WilsonInterval(c.failures, c.samples);
        EXPECT_NEAR(ci.low, c.low, IntervalTolerance) << c.failures << "/" << c.samples;
        EXPECT_NEAR(ci.high, c.high, IntervalTolerance) << c.failures << "/" << c.samples;
    }
    EXPECT_EQ(WilsonInterval(0, 4000).low, 0.0);
    EXPECT_EQ(WilsonInterval(4000, 4000).high, 1.0);
    const Interval none = WilsonInterval(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
}

TEST(ClopperPearsonInterval, IsTheExactBinomialIntervalWhereWilsonsIsOptimistic) {
    struct Case {
        long failures, samples;
        double low, high;
    };
    // The p at which P(X >= f) = 0.025 and P(X <= f) = 0.025, solved by
    // bisection on the binomial sums in Python (lgamma), not by the beta function.
    const Case cases[] = {
        {4, 20000, 5.449587113760726e-05, 0.0005119995337836055},
        {3, 4000, 0.00015469474466205308, 0.0021902386628751755},
        {2000, 4000, 0.4843849023054982, 0.5156150976947856},
        {0, 4000, 0.0, 1.0 - 0.9990782052505169},  // 1 - 0.025^(1/n)
        {4000, 4000, 0.9990782052505169, 1.0},
    };
    for (const Case& c : cases) {
        const Interval ci = ClopperPearsonInterval(c.failures, c.samples);
        EXPECT_NEAR(ci.low, c.low, BisectedBound * std::max(c.low, 1e-6)) << c.failures << "/" << c.samples;
        EXPECT_NEAR(ci.high, c.high, BisectedBound * c.high) << c.failures << "/" << c.samples;
    }
    // Four failures in 20,000: Wilson's lower bound (7.8e-5) is above the exact one.
    EXPECT_GT(WilsonInterval(4, 20000).low, 7.7e-5);
    const Interval none = ClopperPearsonInterval(0, 0);
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
}

TEST(SampleNumbers, DependOnlyOnSeedSampleAndDrawAndArePinned) {
    // Pinned to the values of the formula of the header worked in Python
    // integers: a change of the generator would change every published figure.
    EXPECT_EQ(SampleHash(1, 0, 0), SampleHash(1, 0, 0));
    EXPECT_NE(SampleHash(1, 0, 0), SampleHash(2, 0, 0));
    EXPECT_NE(SampleHash(1, 0, 0), SampleHash(1, 1, 0));
    EXPECT_NE(SampleHash(1, 0, 0), SampleHash(1, 0, 1));
    EXPECT_NE(SampleHash(0, 1, 0), SampleHash(0, 0, 1));  // the keys do not commute
    EXPECT_EQ(SampleHash(0, 0, 0), 0x238275bc38fcbe91ull);
    EXPECT_EQ(SampleHash(7, 12345, 2), 0x06c8a629b803e0e5ull);
}

TEST(SampleNumbers, AreUniformAndNormalInTheirFirstTwoMoments) {
    constexpr int Count = 200000;
    double sumU = 0, sumZ = 0, sumZ2 = 0;
    double lowest = 1, highest = 0;
    for (int i = 0; i < Count; ++i) {
        const double u = SampleUniform(42, static_cast<std::uint64_t>(i), 0);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
        sumU += u;
        const double z = SampleNormal(42, static_cast<std::uint64_t>(i), 1);
        sumZ += z;
        sumZ2 += z * z;
    }
    // Five standard errors of the mean of Count numbers.
    const double meanTolerance = 5.0 / std::sqrt(static_cast<double>(Count));
    EXPECT_GT(lowest, 0.0);
    EXPECT_LT(highest, 1.0);
    EXPECT_NEAR(sumU / Count, 0.5, meanTolerance * std::sqrt(1.0 / 12.0));
    EXPECT_NEAR(sumZ / Count, 0.0, meanTolerance);
    EXPECT_NEAR(sumZ2 / Count, 1.0, meanTolerance * std::sqrt(2.0));
}

TEST(FactorFromNormal, HasMeanOneAndTheCoefficientOfVariation) {
    EXPECT_EQ(FactorFromNormal(Distribution::Normal, 0.1, 0.0), 1.0);
    EXPECT_NEAR(FactorFromNormal(Distribution::Normal, 0.1, -2.0), 0.8, tolerance::LastBits);
    // Below zero as it comes: the sampling draws such a factor again.
    EXPECT_EQ(FactorFromNormal(Distribution::Normal, 0.5, -3.0), -0.5);
    // Lognormal: the median exp(mu) = 1 / sqrt(1 + cov^2), and the mean and
    // the coefficient of variation over normal numbers by quadrature.
    EXPECT_NEAR(FactorFromNormal(Distribution::Lognormal, 0.3, 0.0), 1.0 / std::sqrt(1.09),
                tolerance::LastBits);
    double mean = 0, square = 0;
    constexpr double Step = 1e-3;
    constexpr double Quadrature = 1e-9;  // sums in steps of 1e-3 from -12 to 12
    for (double z = -12; z <= 12; z += Step) {
        const double weight = Step * std::exp(-0.5 * z * z) / std::sqrt(2.0 * M_PI);
        const double f = FactorFromNormal(Distribution::Lognormal, 0.3, z);
        mean += weight * f;
        square += weight * f * f;
    }
    EXPECT_NEAR(mean, 1.0, Quadrature);
    EXPECT_NEAR(std::sqrt(square - mean * mean), 0.3, Quadrature);
}

}  // namespace
}  // namespace qvr::study
