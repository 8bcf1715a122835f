// Scales of the result diagrams over all steps, and the arithmetic of the
// cross-section drawings.
#include "results/cross_sections.h"
#include "results/graph_scales.h"
#include "results/output_datafile.h"

#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace qvr {
namespace {

// Products and quotients of a few doubles: a few units in the last place.
constexpr double Rounding = 1e-12;
// A scale of order 10^7 (70 / 10^-6): the last bits of a quotient.
constexpr double LargeScale = 1e-3;

std::unique_ptr<ResultsStore> Wall(int elements, double depth) {
    auto r = std::make_unique<ResultsStore>();
    for (int i = 0; i <= elements; ++i) r->z[i] = depth * i / elements;
    return r;
}

TEST(GraphScales, DrawingAreaLeavesAFifteenthOfTheHeightBelowThePanelAndAtTheFoot) {
    const GraphArea area{400, 300, 30};
    EXPECT_EQ(GraphTop(area), 50);
    EXPECT_EQ(GraphBottom(area), 280);
}

TEST(GraphScales, GridStepIsThePowerOfTenAtOrBelowTheValue) {
    struct Case {
        double value, step;
    };
    const Case cases[] = {{0.01353, 0.01}, {95.7, 10},  {100, 100},     {1000, 1000},
                          {0.001, 0.001},  {99.99, 10}, {1.1e-6, 1e-6}, {7, 1}};
    for (const Case& c : cases) EXPECT_NEAR(GridStep(c.value), c.step, c.step * Rounding) << c.value;
}

TEST(GraphScales, GridLinesFitBelowTheEnlargedMaximum) {
    struct Case {
        double tick, max;
        int lines;
    };
    const Case cases[] = {{0.01, 0.01353, 1}, {10, 95.7, 9}, {10, 90, 8},
                          {1, 10.5, 10},      {1, 99, 10},   {1, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(GridLineCount(c.tick, c.max), c.lines) << c.tick << " " << c.max;
}

TEST(GraphScales, LargestValueReachesATenthOfTheWidthAndTheMaximaAreEnlargedAfterwards) {
    const ResultMaxima maxima{0.0123, 87, 0, 2.5};
    const GraphScales g = ScreenGraphScales(maxima, 12.0, GraphArea{700, 420, 30});
    const GraphScales page = PageGraphScales(maxima, 12.0, 9583, 13699);
    EXPECT_NEAR(g.xW, 70 / 0.0123, Rounding * g.xW);
    EXPECT_NEAR(page.xM, 958 / 87.0, Rounding * page.xM);
    EXPECT_NEAR(g.maxW, 0.01353, Rounding);
    EXPECT_NEAR(g.tickW, 0.01, Rounding);
    EXPECT_NEAR(g.tickM, 10, Rounding);
    // A zero maximum becomes the smallest one, so its scale stays finite.
    EXPECT_NEAR(g.maxQ, SmallestGraphMaximum * GraphMargin, Rounding);
    EXPECT_NEAR(g.xQ, 70 / SmallestGraphMaximum, LargeScale);
    EXPECT_NEAR(g.tickQ, 1e-6, Rounding);
    EXPECT_NEAR(g.tickF, 1, Rounding);
    // 420 div 15 = 28: top 58, bottom 392; the printer's fifth of the page.
    EXPECT_NEAR(g.z, (392 - 58) / 12.0, Rounding);
    EXPECT_NEAR(page.z, 2739 / 12.0, Rounding);
    // The same maxima give the same grid on every device.
    EXPECT_EQ(page.maxW, g.maxW);
    EXPECT_EQ(page.tickM, g.tickM);
}

TEST(GraphScales, WallOfNoDepthGivesDepthScalesOfZero) {
    EXPECT_EQ(ScreenGraphScales(ResultMaxima{}, 0.0, GraphArea{400, 300, 30}).z, 0);
    EXPECT_EQ(PageGraphScales(ResultMaxima{}, 0.0, 9583, 13699).z, 0);
}

TEST(ResultantSoilPressure, IsTheLoadOfTheElementAboveTheNode) {
    auto r = Wall(4, 2.0);  // elements of 0.5 m
    r->QPlus[0] = 1, r->QMinus[1] = 3, r->QPlus[1] = -1, r->QMinus[2] = -2;
    EXPECT_EQ(ResultantSoilPressure(*r, 0), 0);
    EXPECT_DOUBLE_EQ(ResultantSoilPressure(*r, 1), 4);   // (3 - 1) / 0.5
    EXPECT_DOUBLE_EQ(ResultantSoilPressure(*r, 2), -2);  // (-2 + 1) / 0.5
    r->z[3] = r->z[2];                                   // a damaged file
    EXPECT_EQ(ResultantSoilPressure(*r, 3), 0);
}

class GraphScalesOfAllSteps : public test::InTemporaryFolder {};

TEST_F(GraphScalesOfAllSteps, MaximaAreTakenOverTheFilesOfEveryStep) {
    ProblemData problem;
    AppState state;
    ResetProblem(problem, state);
    problem.General.NN = 10;
    problem.General.NT = 3;
    for (int s = 1; s <= 3; ++s) {
        auto r = Wall(10, 4.0);
        r->w[s] = (s == 2 ? -0.03 : 0.01);
        r->M[5] = 10.0 * s;
        r->QMinus[7] = s == 1 ? -40 : 5;
        ASSERT_TRUE(WriteOutputDatafile(OutputDatafilePath(folder.string(), problem, s), *r, 10));
    }
    auto store = std::make_unique<ResultsStore>();
    GraphMaximaResult result = ReadGraphMaxima(problem, *store, folder.string());
    EXPECT_EQ(result.failedReads, 0);
    EXPECT_DOUBLE_EQ(result.maxima.w, 0.03);
    EXPECT_DOUBLE_EQ(result.maxima.M, 30);
    EXPECT_DOUBLE_EQ(result.maxima.Q, 40);
    EXPECT_DOUBLE_EQ(result.depth, 4.0);
    EXPECT_DOUBLE_EQ(store->M[5], 30);  // the store holds the last step read

    // A missing file is counted and adds nothing; the others still count.
    std::filesystem::remove(OutputDatafilePath(folder.string(), problem, 2));
    result = ReadGraphMaxima(problem, *store, folder.string());
    EXPECT_EQ(result.failedReads, 1);
    EXPECT_DOUBLE_EQ(result.maxima.w, 0.01);
}

TEST_F(GraphScalesOfAllSteps, WithoutAnyFileTheDepthIsTheWallsLength) {
    ProblemData problem;
    AppState state;
    ResetProblem(problem, state);  // 4 m
    auto store = std::make_unique<ResultsStore>();
    const GraphMaximaResult result = ReadGraphMaxima(problem, *store, folder.string());
    EXPECT_EQ(result.failedReads, 1);
    EXPECT_DOUBLE_EQ(result.depth, 4.0);
    EXPECT_TRUE(std::isfinite(ScreenGraphScales(result.maxima, result.depth, GraphArea{400, 300, 30}).z));
}

TEST(ForceReference, IsTheLargestAxialOrLateralForceOfAllStepsInWholeKilonewtons) {
    struct Case {
        const char* what;
        void (*set)(ProblemData&);
        int reference;
    };
    const Case cases[] = {
        {"nothing", [](ProblemData&) {}, 0},
        {"below 1", [](ProblemData& p) { p.Anchors[1][2].Fx = -0.9, p.Axial[0].NA = 0.5; }, 0},
        {"lateral", [](ProblemData& p) { p.Anchors[1][4].Fx = -30.7; }, 30},
        {"axial at the foot", [](ProblemData& p) { p.Anchors[1][0].Fx = 5, p.Axial[1].NB = -120.2; }, 120},
        {"anchor forces do not count", [](ProblemData& p) { p.Anchors[1][1].Fa = 500, p.Axial[0].NA = 2; },
         2},
        {"beyond the steps in use", [](ProblemData& p) { p.Axial[2].NA = 99, p.Anchors[0][1].Fx = 3; }, 3},
        {"beyond the points in use", [](ProblemData& p) { p.Anchors[1][5].Fx = 99; }, 0},
    };
    for (const Case& c : cases) {
        auto p = StartupProblem();  // NL 4, NT 1
        c.set(*p);
        EXPECT_EQ(ForceReference(*p), c.reference) << c.what;
    }
}

TEST(ForceReference, ArrowsScaleToTheReferenceOrAreShortWithoutOne) {
    EXPECT_EQ(ForceArrowLength(30, 34, 30), 34);
    EXPECT_EQ(ForceArrowLength(-15, 34, 30), -17);
    EXPECT_EQ(ForceArrowLength(0.5, 34, 0), ShortForceArrow);
    EXPECT_EQ(ForceArrowLength(-0.5, 34, 0), -ShortForceArrow);
}

TEST(LayerColors, TenColoursRepeatFromTheEleventhLayer) {
    EXPECT_EQ(LayerColors[0], (Color{255, 255, 0}));
    EXPECT_EQ(LayerColors[9], (Color{128, 0, 0}));
    for (int j = 0; j < 10; ++j) EXPECT_EQ(LayerColors[j + 10], LayerColors[j]) << j;
}

}  // namespace
}  // namespace qvr
