// phi' as a study parameter: where it exists, the coefficients of the varied angle in every row of its layer,
// and the same figures on any threads.
#include "model/earth_pressure.h"
#include "studies/study_reliability.h"
#include "studies/study_sensitivity.h"

#include "tests/support/engine_test_support.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace qvr::study {
namespace {

namespace tolerance = test::tolerance;

// Test 3 (three layers, 1 and 2 excavated on the left in step 1) with phi'
// 25 deg on layer 1 and 30 deg on layer 2, the wall friction half of it on
// either side; layer 3 keeps only its typed coefficients.
constexpr double Phi[] = {0.0, 25.0, 30.0};
std::unique_ptr<ProblemData> Test3WithFriction() {
    auto problem = test::ExampleFile("Test3.qvr");
    for (const int j : {1, 2}) EXPECT_TRUE(EditLayerStrength(problem->Design, j, Phi[j], 0.5, 0.5).stored);
    return problem;
}

double VariedAngle(double phi, double factor) {
    constexpr double Degrees = 180.0 / std::numbers::pi;
    return std::min(std::atan(factor * std::tan(phi / Degrees)) * Degrees, PhiRange.high);
}

TEST(StudyFriction, PhiIsAParameterOnlyOfALayerThatHasIt) {
    for (const char* name : {"phi", "phi:2", "phi:20"}) {
        const auto parameter = ParseParameter(name);
        ASSERT_TRUE(parameter) << name;
        EXPECT_EQ(ParameterName(*parameter), name);
        EXPECT_EQ(ParameterUnit(*parameter), "deg");
    }
    for (const char* bad : {"phi:", "phi:0", "phi:21", "phi:2x", "Phi", "phi'"})
        EXPECT_FALSE(ParseParameter(bad)) << bad;

    const auto plain = test::ExampleFile("Test3.qvr");
    const auto friction = Test3WithFriction();
    struct Case {
        const ProblemData* problem;
        const char* name;
        const char* refused;  // nullptr: in the problem
    };
    const Case cases[] = {
        {friction.get(), "phi:2", nullptr},
        {friction.get(), "phi", nullptr},
        {friction.get(), "phi:3", "phi:3: layer 3 has no friction angle phi' in the design data"},
        {friction.get(), "phi:4", "phi:4: the problem has only 3 layers"},
        {plain.get(), "phi", "phi: no layer has a friction angle phi' in the design data"},
        {plain.get(), "phi:2", "phi:2: layer 2 has no friction angle phi' in the design data"},
    };
    for (const Case& c : cases) {
        const Parameter parameter = *ParseParameter(c.name);
        EXPECT_EQ(ParameterInProblem(parameter, *c.problem), c.refused == nullptr) << c.name;
        if (c.refused) {
            EXPECT_EQ(NotInProblemMessage(parameter, *c.problem), c.refused);
        }
    }
    EXPECT_EQ(BaseValue(*friction, *ParseParameter("phi")), 25.0);
    EXPECT_EQ(BaseValue(*friction, *ParseParameter("phi:2")), 30.0);

    // The default study varies phi' of layers 1 and 2, and nothing of the kind without design data.
    auto names = [](const ProblemData& problem) {
        std::vector<std::string> out;
        for (const Parameter& p : SensitivityParameters(problem)) out.push_back(ParameterName(p));
        return out;
    };
    const std::vector<std::string> withPhi = names(*friction), without = names(*plain);
    EXPECT_EQ(std::count(withPhi.begin(), withPhi.end(), "phi:1"), 1);
    EXPECT_EQ(std::count(withPhi.begin(), withPhi.end(), "phi:2"), 1);
    EXPECT_EQ(withPhi.size(), without.size() + 2);
    EXPECT_EQ(
        std::count_if(without.begin(), without.end(), [](const auto& n) { return n.starts_with("phi"); }), 0);
}

TEST(StudyFriction, TheVariedCopyHoldsTheCoefficientsOfTheVariedAngleWhereverTheLayerIsSoil) {
    struct Case {
        const char* what;
        std::vector<Factor> factors;
        double onTan[3];  // the factor on tan phi' of layers 1 and 2, 0: not recomputed
        double kpAfter;   // a factor on Kp:2 beside it
    };
    const Case cases[] = {
        {"phi:2 lowered, layer 1 untouched", {{*ParseParameter("phi:2"), 0.8}}, {0, 0, 0.8}, 1.0},
        {"phi:2 at 1 is phi' itself", {{*ParseParameter("phi:2"), 1.0}}, {0, 0, 1.0}, 1.0},
        {"phi raises both layers with phi'", {{*ParseParameter("phi"), 1.25}}, {0, 1.25, 1.25}, 1.0},
        {"phi and phi:2 multiply",
         {{*ParseParameter("phi"), 1.1}, {*ParseParameter("phi:2"), 0.9}},
         {0, 1.1, 0.99},
         1.0},
        {"beyond 50 deg the angle stops there", {{*ParseParameter("phi:2"), 3.0}}, {0, 0, 3.0}, 1.0},
        {"Kp:2 acts on the recomputed Kp, given before or after",
         {{*ParseParameter("Kp:2"), 1.2}, {*ParseParameter("phi:2"), 0.8}},
         {0, 0, 0.8},
         1.2},
    };
    const auto original = Test3WithFriction();
    for (const Case& c : cases) {
        auto problem = std::make_unique<ProblemData>(*original);
        ApplyFactors(*problem, c.factors);
        for (int side = 0; side < SideCount; ++side)
            for (int step = 0; step <= problem->General.NT; ++step)
                for (int j = 1; j <= problem->General.NL; ++j) {
                    const auto& before = original->Layers[side][step][j];
                    const auto& after = problem->Layers[side][step][j];
                    const bool varied =
                        j <= 2 && c.onTan[j] != 0 && before[property::Wd] >= ExcavationThreshold;
                    const Coefficients k = varied
                                               ? StoredCoefficients(VariedAngle(Phi[j], c.onTan[j]), 0.5, 0.5)
                                               : Coefficients{};
                    const double kpFactor = j == 2 && varied ? c.kpAfter : 1.0;
                    EXPECT_EQ(after[property::Ka], varied ? k.Ka : before[property::Ka]) << c.what;
                    EXPECT_NEAR(after[property::Kp], kpFactor * (varied ? k.Kp : before[property::Kp]),
                                tolerance::Arithmetic)
                        << c.what;
                    EXPECT_EQ(after[property::Kn], varied ? k.Kn : before[property::Kn]) << c.what;
                    for (const Property p : {property::Wd, property::Ws, property::Zw, property::Dw})
                        EXPECT_EQ(after[p], before[p]) << c.what;
                }
    }
    // Test 3 was typed with Rankine's values of 30 deg; half of phi' as wall
    // friction lowers Ka and raises Kp, so phi:2 at 1 already moves them.
    EXPECT_EQ(original->Value(Side::Right, 1, 2, property::Ka), 0.333);
    EXPECT_LT(StoredCoefficients(30.0, 0.5, 0.5).Ka, 0.333);
}

TEST(StudyFriction, TheStudiesGiveTheSameFiguresOnOneThreadAndOnEight) {
    const auto problem = test::ExampleFile("Ex2.qvr");
    for (int j = 1; j <= problem->General.NL; ++j)
        ASSERT_TRUE(EditLayerStrength(problem->Design, j, 32.0, 0.5, 0.5).stored);
    SensitivityOptions sensitivity;
    sensitivity.threads = 1;
    const SensitivityResult a = RunSensitivity(*problem, sensitivity);
    sensitivity.threads = 8;
    const SensitivityResult b = RunSensitivity(*problem, sensitivity);
    EXPECT_EQ(SensitivityCsv(a), SensitivityCsv(b));
    const std::string table = SensitivityTable(*problem, a);
    EXPECT_EQ(table, SensitivityTable(*problem, b));
    EXPECT_NE(table.find("\nphi:5 "), std::string::npos) << table;
    EXPECT_NE(table.find("phi: the factor acts on tan phi'"), std::string::npos) << table;

    ReliabilityOptions reliability;
    reliability.samples = 64;
    reliability.seed = 7;
    reliability.variations = {{*ParseParameter("phi"), 0.1}, {*ParseParameter("phi:5"), 0.05}};
    reliability.momentCapacity = 100.0;
    reliability.threads = 1;
    const ReliabilityCounts one = RunReliability(*problem, reliability);
    reliability.threads = 8;
    const ReliabilityCounts eight = RunReliability(*problem, reliability);
    EXPECT_EQ(ReliabilityReport(reliability, one), ReliabilityReport(reliability, eight));
    // The scatter of phi' moves |M| about the capacity: some samples above, some below.
    EXPECT_GT(one.failures[MomentAbove], 0);
    EXPECT_LT(one.failures[MomentAbove], 64);
}

}  // namespace
}  // namespace qvr::study
