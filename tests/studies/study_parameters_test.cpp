// The parameters of the studies: their names, and factors on a copy of the problem with the reader's clamps.
#include "studies/study_analysis.h"
#include "studies/study_parameters.h"

#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace qvr::study {
namespace {

// Factors of 0.9 and 1.1 on values with three decimals give products that
// differ from the decimal result in the last bits only.
constexpr double ProductTolerance = 1e-12;
// kN/m per m: the same for a quotient of order 3 x 10^4.
constexpr double QuotientTolerance = 1e-6;

// Test 3 as the program reads it: layers 1 and 2 excavated on the left in step 1.
std::unique_ptr<ProblemData> Test3() {
    return test::ExampleFile("Test3.qvr");
}

TEST(StudyParameters, NamesReadBackAndOthersAreRefused) {
    for (const char* name : {"Wd", "Ws", "c", "Ka", "Kp:2", "Kn:20", "Dw:1", "q", "EI"}) {
        const auto parameter = ParseParameter(name);
        ASSERT_TRUE(parameter) << name;
        EXPECT_EQ(ParameterName(*parameter), name);
    }
    for (const char* name : {"Zw:left", "Zw:right", "Zw:right:3", "Fa:1", "kA:0"}) {
        const auto parameter = ParseParameter(name);
        ASSERT_TRUE(parameter) << name;
        EXPECT_EQ(ParameterName(*parameter), name);
    }
    for (const char* bad : {"", "Zw", "Cap", "kp", "Kp:", "Kp:0", "Kp:21", "Kp:1x", "Kp:-1", "EI:1", "Kp 2",
                            "Zw:1", "Zw:up", "Zw:right:", "Zw:right:21", "Fa", "Fa:", "Fa:21", "kA:x"})
        EXPECT_FALSE(ParseParameter(bad)) << bad;
    EXPECT_EQ(ParameterUnit(*ParseParameter("Wd")), "kN/m3");
    EXPECT_EQ(ParameterUnit(*ParseParameter("c:1")), "kPa");
    EXPECT_EQ(ParameterUnit(*ParseParameter("EI")), "kNm2/m");
    EXPECT_EQ(ParameterUnit(*ParseParameter("Zw:left")), "m");
    EXPECT_EQ(ParameterUnit(*ParseParameter("Fa:1")), "kN/m");
    EXPECT_EQ(ParameterUnit(*ParseParameter("kA:1")), "kN/m2");
}

TEST(StudyParameters, AFactorActsInEveryStepAndOnBothSidesButNotOnExcavations) {
    const auto original = Test3();
    auto problem = std::make_unique<ProblemData>(*original);
    const Factor factor{{.property = property::Ws, .layer = 0}, 1.1};
    ApplyFactors(*problem, std::span(&factor, 1));
    for (int side = 0; side < SideCount; ++side)
        for (int step = 0; step <= problem->General.NT; ++step)
            for (int j = 1; j <= problem->General.NL; ++j) {
                const double before = original->Layers[side][step][j][property::Ws];
                const bool excavated = original->Layers[side][step][j][property::Wd] < ExcavationThreshold;
                EXPECT_NEAR(problem->Layers[side][step][j][property::Ws], excavated ? before : 1.1 * before,
                            ProductTolerance)
                    << "side " << side << " step " << step << " layer " << j;
            }
    // The water of the excavation keeps its 10 kN/m3.
    EXPECT_EQ(problem->Value(Side::Left, 1, 1, property::Ws), 10.0);
    // Nothing else moved.
    for (int side = 0; side < SideCount; ++side)
        for (int step = 0; step <= MaxStep; ++step)
            for (int j = 0; j <= MaxLayers; ++j)
                problem->Layers[side][step][j][property::Ws] = original->Layers[side][step][j][property::Ws];
    EXPECT_TRUE(*problem == *original);
}

TEST(StudyParameters, OneLayerAloneAndTheWallStiffness) {
    const auto original = Test3();
    auto problem = std::make_unique<ProblemData>(*original);
    const Factor factors[] = {{{.property = property::Kp, .layer = 3}, 1.1}, {{.wallStiffness = true}, 0.5}};
    ApplyFactors(*problem, factors);
    EXPECT_NEAR(problem->Value(Side::Left, 1, 3, property::Kp), 3.3, ProductTolerance);
    EXPECT_NEAR(problem->Value(Side::Right, 0, 3, property::Kp), 3.3, ProductTolerance);
    EXPECT_EQ(problem->Value(Side::Right, 0, 2, property::Kp), 3.0);
    const int np = problem->General.NP;
    EXPECT_EQ(problem->Profiles[np].EI, 0.5 * original->Profiles[np].EI);
    EXPECT_EQ(problem->Profiles[np == 1 ? 2 : 1].EI, original->Profiles[np == 1 ? 2 : 1].EI);
}

// Test 3 has Ka 0.333, Kp 3 and Kn 1 everywhere its soil is.
TEST(StudyParameters, TheReadersClampsFollowTheFactor) {
    struct Case {
        const char* what;
        Property property;
        double factor;
        double ka, kp, kn;
    };
    const Case cases[] = {
        {"Ka above Kp raises Kp and Kn to it", property::Ka, 12.0, 3.996, 3.996, 3.996},
        {"Ka above Kn only raises Kn", property::Ka, 6.0, 1.998, 3.0, 1.998},
        {"Kp below Ka is raised to Ka, Kn follows", property::Kp, 0.1, 0.333, 0.333, 0.333},
        {"Kp below Kn lowers Kn to it", property::Kp, 0.2, 0.333, 0.6, 0.6},
        {"Kn above Kp is lowered to Kp", property::Kn, 5.0, 0.333, 3.0, 3.0},
        {"Kn below Ka is raised to Ka", property::Kn, 0.1, 0.333, 3.0, 0.333},
    };
    const auto original = Test3();
    for (const Case& c : cases) {
        auto problem = std::make_unique<ProblemData>(*original);
        const Factor factor{{.property = c.property, .layer = 3}, c.factor};
        ApplyFactors(*problem, std::span(&factor, 1));
        for (const Side side : {Side::Left, Side::Right}) {
            EXPECT_NEAR(problem->Value(side, 1, 3, property::Ka), c.ka, ProductTolerance) << c.what;
            EXPECT_NEAR(problem->Value(side, 1, 3, property::Kp), c.kp, ProductTolerance) << c.what;
            EXPECT_NEAR(problem->Value(side, 1, 3, property::Kn), c.kn, ProductTolerance) << c.what;
        }
        // The excavated layers keep their 1.0.
        EXPECT_EQ(problem->Value(Side::Left, 1, 2, property::Kp), 1.0) << c.what;
    }
}

// A factor on Ka and one on Kp each act on the value given, in either order:
// the reader's clamps come once both are applied, so Kp is 2 x 3.0, not
// 2 x the Kp that Ka x 12 raised.
TEST(StudyParameters, FactorsOnKaAndKpActOnTheGivenValuesNotOnOneAnothersClamp) {
    const Factor onKa{{.property = property::Ka, .layer = 3}, 12.0};
    const Factor onKp{{.property = property::Kp, .layer = 3}, 2.0};
    const std::vector<Factor> orders[] = {{onKa, onKp}, {onKp, onKa}};
    const auto original = Test3();
    for (const std::vector<Factor>& factors : orders) {
        auto problem = std::make_unique<ProblemData>(*original);
        ApplyFactors(*problem, factors);
        EXPECT_NEAR(problem->Value(Side::Right, 1, 3, property::Ka), 3.996, ProductTolerance);
        EXPECT_NEAR(problem->Value(Side::Right, 1, 3, property::Kp), 6.0, ProductTolerance);
        EXPECT_NEAR(problem->Value(Side::Right, 1, 3, property::Kn), 3.996, ProductTolerance);
    }
}

TEST(StudyParameters, AFactorOnWdNeverTurnsSoilIntoAnExcavation) {
    const auto original = Test3();
    auto problem = std::make_unique<ProblemData>(*original);
    const Factor factor{{.property = property::Wd, .layer = 3}, 1e-9};
    ApplyFactors(*problem, std::span(&factor, 1));
    EXPECT_EQ(problem->Value(Side::Left, 1, 3, property::Wd), ExcavationThreshold);
    EXPECT_EQ(problem->Value(Side::Left, 1, 3, property::Ka), 0.333);  // no excavation rule applied
}

// Ex 2: the left side excavated to 6 m (layers 1..4) by step 4, its anchor at
// point 1 (Fa 250, Dw -0.015) in steps 2..4, the water at 7 m.
TEST(StudyParameters, WaterLevelAnchorsAndOverDigMoveWhatTheyName) {
    const auto original = test::ExampleFile("Ex2.qvr");
    auto problem = std::make_unique<ProblemData>(*original);
    const Factor factors[] = {{*ParseParameter("Zw:right"), 0.7},
                              {*ParseParameter("Zw:left:3"), -0.5},
                              {*ParseParameter("Fa:1"), 1.2},
                              {*ParseParameter("kA:1"), 2.0},
                              {*ParseParameter("dig"), 0.3}};
    ApplyFactors(*problem, factors);
    for (int step = 0; step <= 4; ++step)
        for (int j = 1; j <= 5; ++j) {
            EXPECT_NEAR(problem->Value(Side::Right, step, j, property::Zw), 7.7, ProductTolerance);
            EXPECT_EQ(problem->Value(Side::Left, step, j, property::Zw), step == 3 ? 6.5 : 7.0);
        }
    // A stiffer anchor of 1.2 times the yield force: Fa 300 and Fa / |Dw| twice 250 / 0.015.
    for (int step = 2; step <= 4; ++step) {
        EXPECT_NEAR(problem->Anchors[step][1].Fa, 300.0, ProductTolerance);
        EXPECT_NEAR(problem->Anchors[step][1].Fa / std::fabs(problem->Anchors[step][1].Dw), 2 * 250 / 0.015,
                    QuotientTolerance);
    }
    EXPECT_EQ(problem->Anchors[1][1].Fa, 0.0);  // no anchor yet: none made
    EXPECT_EQ(FinalExcavationLayer(*original), 4);
    EXPECT_NEAR(problem->Geometry.Z[4], 6.3, ProductTolerance);
    EXPECT_NEAR(problem->Geometry.H[5], 5.7, ProductTolerance);
    EXPECT_EQ(problem->General.Length, 12.0);
    // The over-dig stops where the layer above or below would vanish.
    auto deep = std::make_unique<ProblemData>(*original);
    const Factor tooFar{*ParseParameter("dig"), -5.0};
    ApplyFactors(*deep, std::span(&tooFar, 1));
    EXPECT_NEAR(deep->Geometry.Z[4], 4.0 + MinimumLayerThickness, ProductTolerance);
    EXPECT_NEAR(ShiftRoom(*original, *ParseParameter("dig")), 2.0 - MinimumLayerThickness, ProductTolerance);
    // Base values in a step, and where the step has none the first that has.
    EXPECT_EQ(BaseValue(*original, *ParseParameter("Fa:1"), 4), 250.0);
    EXPECT_EQ(BaseValueStep(*original, *ParseParameter("Fa:1"), 0), 2);
    EXPECT_EQ(BaseValue(*original, *ParseParameter("dig"), 4), 6.0);
    EXPECT_EQ(BaseValue(*original, *ParseParameter("Zw:right"), 4), 7.0);
    // Not in the problem: an anchor where none is, a step beyond NT, an over-dig of a problem without
    // excavation.
    EXPECT_FALSE(ParameterInProblem(*ParseParameter("Fa:2"), *original));
    EXPECT_FALSE(ParameterInProblem(*ParseParameter("Zw:right:5"), *original));
    EXPECT_TRUE(ParameterInProblem(*ParseParameter("Zw:right:4"), *original));
    EXPECT_NE(
        NotInProblemMessage(*ParseParameter("Fa:2"), *original).find("no step has an anchor at point 2"),
        std::string::npos);
    auto unexcavated = std::make_unique<ProblemData>(*original);
    unexcavated->General.NT = 0;
    EXPECT_FALSE(ParameterInProblem(*ParseParameter("dig"), *unexcavated));
}

TEST(StudyParameters, ASensitivityStudyVariesWhatIsNotZeroWhereThereIsSoil) {
    const auto problem = Test3();
    const std::vector<Parameter> parameters = SensitivityParameters(*problem);
    // Wd Ws Ka Kp Kn Dw of each of the three layers (c and q are 0), then
    // EI, then the yield force and the stiffness of the anchor at point 1.
    ASSERT_EQ(parameters.size(), 21u);
    EXPECT_EQ(ParameterName(parameters.front()), "Wd:1");
    EXPECT_EQ(ParameterName(parameters[4]), "Kn:1");
    EXPECT_EQ(ParameterName(parameters[18]), "EI");
    EXPECT_EQ(ParameterName(parameters[19]), "Fa:1");
    EXPECT_EQ(ParameterName(parameters[20]), "kA:1");
    EXPECT_EQ(BaseValue(*problem, *ParseParameter("Kp:3")), 3.0);
    // The first value of layer 1 is on the left in step 0, before its excavation.
    EXPECT_EQ(BaseValue(*problem, *ParseParameter("Ws:1")), 20.0);
}

TEST(StudyParameters, AnAnalysisLeavesTheProblemAsItWas) {
    const auto problem = Test3();
    const auto before = std::make_unique<ProblemData>(*problem);
    Workspace workspace;
    const Factor factors[] = {{{.property = property::Kp, .layer = 0}, 0.8}, {{.wallStiffness = true}, 2.0}};
    const Outcome changed = Analyse(workspace, *problem, factors);
    const Outcome base = Analyse(workspace, *problem, {});
    EXPECT_TRUE(*problem == *before);
    EXPECT_FALSE(changed.stands);  // Test 3 is at its limit length: less passive resistance fails
    ASSERT_TRUE(base.stands);
    // The anchor force of the manual's free earth support at 6.901 m.
    constexpr double ManualFigure = 0.005;  // kN/m: 40.14 to two decimals
    EXPECT_NEAR(base.anchorForce[1], 40.14, ManualFigure);
    EXPECT_TRUE(base.hasAnchor[1]);
    EXPECT_FALSE(base.hasAnchor[2]);
}

}  // namespace
}  // namespace qvr::study
