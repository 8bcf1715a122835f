// The sensitivity study of Test 3: what leads, what does not stand, the same on any threads, and cancel.
#include "studies/study_sensitivity.h"

#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace qvr::study {
namespace {

const SensitivityRow& Row(const SensitivityResult& result, std::string_view name) {
    for (const SensitivityRow& row : result.rows)
        if (ParameterName(row.parameter) == name) return row;
    ADD_FAILURE() << "no row " << name;
    return result.rows.front();
}

bool SameFigures(const Outcome& a, const Outcome& b) {
    return a.stands == b.stands && a.maxM == b.maxM && a.maxW == b.maxW &&
           a.maxAnchorForce == b.maxAnchorForce;
}

TEST(Sensitivity, AtItsLimitLengthTheWallFailsWhenWeakenedAndThePassiveSideLeadsTheLength) {
    const auto problem = test::ExampleFile("Test3.qvr");
    const auto before = std::make_unique<ProblemData>(*problem);
    SensitivityOptions options;
    options.minimumLength = true;
    const SensitivityResult result = RunSensitivity(*problem, options);
    EXPECT_TRUE(*problem == *before);
    ASSERT_TRUE(result.base.outcome.stands);
    ASSERT_EQ(result.rows.size(), 21u);
    ASSERT_EQ(result.responses.size(), 4u);  // |M|, |w|, F1, L min
    constexpr double OnTheGrid = 1e-9;       // m: the shortest wall lies on the search's millimetres
    EXPECT_NEAR(result.base.length, 6.885, OnTheGrid);
    // Less passive resistance: no equilibrium at 6.901 m, and a longer wall.
    const SensitivityRow& kp = Row(result, "Kp:3");
    EXPECT_FALSE(kp.low.outcome.stands);
    EXPECT_TRUE(kp.high.outcome.stands);
    EXPECT_GT(kp.low.length, 6.95);
    EXPECT_LT(kp.high.length, 6.85);
    EXPECT_EQ(ParameterName(result.rows.front().parameter), "Kp:3");
    // More active pressure below the excavation fails too; less of it helps.
    const SensitivityRow& ka = Row(result, "Ka:3");
    EXPECT_TRUE(ka.low.outcome.stands);
    EXPECT_FALSE(ka.high.outcome.stands);
    // Kn only sets where the springs start from, not what they can carry:
    // it moves the shortest wall by no more than the search's step of 1 mm.
    EXPECT_LE(Row(result, "Kn:3").lengthEffect, 0.001 / 6.886 + 1e-12);
    EXPECT_FALSE(Row(result, "Kn:3").fails);
    // Rows are ranked: a change of the length before one without.
    for (std::size_t k = 1; k < result.rows.size(); ++k)
        EXPECT_GE(result.rows[k - 1].lengthEffect, result.rows[k].lengthEffect);
}

TEST(Sensitivity, GivesTheSameFiguresOnOneThreadAndOnAll) {
    const auto problem = test::ExampleFile("Ex2.qvr");
    SensitivityOptions one;
    one.threads = 1;
    const SensitivityResult a = RunSensitivity(*problem, one);
    const SensitivityResult b = RunSensitivity(*problem, SensitivityOptions{});
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t k = 0; k < a.rows.size(); ++k) {
        EXPECT_EQ(a.rows[k].parameter, b.rows[k].parameter);
        EXPECT_TRUE(SameFigures(a.rows[k].low.outcome, b.rows[k].low.outcome));
        EXPECT_TRUE(SameFigures(a.rows[k].high.outcome, b.rows[k].high.outcome));
    }
    EXPECT_EQ(SensitivityTable(*problem, a), SensitivityTable(*problem, b));
    EXPECT_EQ(SensitivityCsv(a), SensitivityCsv(b));
}

// Raising the water behind the wall of Ex 2 by 0.7 m moves |M| as much as
// the leading soil properties do; lowering it helps less.
TEST(Sensitivity, TheWaterLevelIsShiftedByADistanceAndRanksAmongTheParameters) {
    const auto problem = test::ExampleFile("Ex2.qvr");
    SensitivityOptions options;
    options.shifts = {{*ParseParameter("Zw:right"), 0.7}};
    const SensitivityResult result = RunSensitivity(*problem, options);
    ASSERT_TRUE(result.base.outcome.stands);
    EXPECT_EQ(result.base.outcome.governingStep, 4);
    const auto at = std::find_if(result.rows.begin(), result.rows.end(), [](const SensitivityRow& r) {
        return ParameterName(r.parameter) == "Zw:right";
    });
    ASSERT_NE(at, result.rows.end());
    EXPECT_EQ(at - result.rows.begin(), 2);  // third, after Ka:4 and Ka:5
    EXPECT_EQ(at->lowValue, -0.7);
    EXPECT_EQ(at->baseValue, 7.0);
    EXPECT_EQ(at->baseStep, 4);
    const Response moment{ResponseKind::Moment};
    constexpr double ThreeDecimals = 0.001;  // the relative changes quoted to three decimals
    EXPECT_NEAR(*RelativeChange(result, at->low, moment), 0.039, ThreeDecimals);
    EXPECT_NEAR(*RelativeChange(result, at->high, moment), -0.021, ThreeDecimals);
    const std::string table = SensitivityTable(*problem, result);
    EXPECT_NE(table.find("Zw:right shifted by -0.7 and +0.7 m"), std::string::npos) << table;
    EXPECT_NE(table.find("\nZw:right  m                7     4      +3.9      -2.1"), std::string::npos)
        << table;
    EXPECT_NE(SensitivityCsv(result).find("\nZw:right,m,7,4,-0.7,stands,"), std::string::npos);
    EXPECT_EQ(SensitivityAnalyses(*problem, options), 2 * static_cast<int>(result.rows.size()) + 1);
}

TEST(Sensitivity, TheTableAndTheCsvShowAFailureAsSuchNeverAsANumber) {
    const auto problem = test::ExampleFile("Test3.qvr");
    const SensitivityResult result = RunSensitivity(*problem, SensitivityOptions{});
    const std::string table = SensitivityTable(*problem, result);
    EXPECT_NE(table.find("Kp:3      -                3     1     fails      -3.9"), std::string::npos)
        << table;
    const std::string csv = SensitivityCsv(result);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "parameter,unit,base value,base step,factor or shift (m),status,|M| (kNm/m),|w| (m),F1 (kN/m)");
    EXPECT_NE(csv.find("\nKp:3,-,3,1,0.9,does not stand,,,\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nKp:3,-,3,1,1.1,stands,"), std::string::npos) << csv;
}

TEST(Sensitivity, WhenTheBaseCaseDoesNotStandEachCaseSaysWhetherItStands) {
    auto problem = test::ExampleFile("Test3.qvr");
    problem->Geometry.Z[3] = 6.85;  // below the limit length
    UpdateThickness(*problem);
    UpdateLength(*problem);
    const SensitivityResult result = RunSensitivity(*problem, SensitivityOptions{});
    ASSERT_FALSE(result.base.outcome.stands);
    const std::string table = SensitivityTable(*problem, result);
    EXPECT_NE(table.find("The base case does not stand: there is nothing to compare with."),
              std::string::npos);
    // More passive resistance makes the short wall stand.
    EXPECT_TRUE(Row(result, "Kp:3").high.outcome.stands);
    EXPECT_NE(table.find("Kp:3      -                3     0     fails    stands"), std::string::npos)
        << table;
}

TEST(Sensitivity, ACancelledStudyHasNoRows) {
    const auto problem = test::ExampleFile("Ex4.qvr");
    Progress progress;
    progress.cancel = true;
    const SensitivityResult result = RunSensitivity(*problem, SensitivityOptions{}, &progress);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(progress.done.load(), 0);
    EXPECT_EQ(SensitivityAnalyses(*problem),
              1 + 2 * static_cast<int>(SensitivityParameters(*problem).size()));
}

}  // namespace
}  // namespace qvr::study
