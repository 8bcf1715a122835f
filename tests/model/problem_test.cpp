// The defaults of a new problem and the relations between its values.
#include "model/problem.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <memory>

namespace qvr {
namespace {

namespace tolerance = test::tolerance;

struct Fresh {
    std::unique_ptr<ProblemData> problem = std::make_unique<ProblemData>();
    AppState state;
    Fresh() {
        ResetProblem(*problem, state);
        SetStartupAnchorsAndAxial(*problem);
    }
};

TEST(ResetProblem, GivesTheDefaultsOfANewProblem) {
    Fresh f;
    const ProblemData& p = *f.problem;
    EXPECT_DOUBLE_EQ(p.General.Length, 4.0);
    EXPECT_EQ(p.General.NN, 100);
    EXPECT_EQ(p.General.NL, 4);
    EXPECT_EQ(p.General.NT, 1);
    EXPECT_EQ(p.General.NP, 1);
    EXPECT_EQ(p.General.FileName, "New.qvr");
    EXPECT_EQ(p.SoilName[20], "Soil 20");
    EXPECT_EQ(p.Profiles[1].ProfileName, "Larssen 20");
    EXPECT_DOUBLE_EQ(p.Profiles[1].EI, 13847.2);
    EXPECT_NEAR(p.Profiles[1].i, 0.080800, tolerance::SixDecimals);
    EXPECT_EQ(p.Profiles[11].ProfileName, "Hoesch 215");
    EXPECT_EQ(f.state.CurrentCol, 1);
    EXPECT_EQ(f.state.CurrentRow, 0);
}

TEST(ResetProblem, ExcavatesTheTopTwoLayersOnTheLeftAfterStepZero) {
    Fresh f;
    const ProblemData& p = *f.problem;
    EXPECT_EQ(p.Value(Side::Left, 1, 1, property::Wd), 0.0);
    EXPECT_EQ(p.Value(Side::Left, 1, 1, property::Ws), 10.0);
    EXPECT_EQ(p.Value(Side::Left, 1, 1, property::Ka), 1.0);
    EXPECT_EQ(p.Value(Side::Left, 1, 1, property::Dw), 1.0);
    EXPECT_EQ(p.Value(Side::Left, 20, 2, property::Wd), 0.0);
    EXPECT_EQ(p.Value(Side::Left, 1, 3, property::Wd), 16.0);
    EXPECT_EQ(p.Value(Side::Right, 1, 1, property::Wd), 16.0);
    EXPECT_DOUBLE_EQ(p.Value(Side::Right, 1, 1, property::Ka), 1.0 / 3.0);
    EXPECT_EQ(p.Value(Side::Right, 1, 1, property::Dw), 0.02);
    for (int j = 1; j <= MaxLayers; ++j)
        for (int prop = 0; prop < PropertyCount; ++prop)
            EXPECT_EQ(p.Layers[0][0][j][prop], p.Layers[1][0][j][prop]) << "layer " << j;
}

TEST(ResetProblem, SetsTheLayerHatchesAndRepeatsThemFromLayerThirteen) {
    Fresh f;
    const int expected[21] = {0, 4, 5, 3, 6, 2, 1, 10, 11, 9, 12, 8, 7, 4, 5, 3, 6, 2, 1, 10, 11};
    for (int j = 1; j <= 20; ++j) EXPECT_EQ(f.state.LayerHatch[j], expected[j]) << j;
}

TEST(StartupTables, PutAnAnchorOnTheRightAtPointOneAfterStepZero) {
    Fresh f;
    const ProblemData& p = *f.problem;
    EXPECT_EQ(p.Anchors[0][1].Fa, 0.0);
    EXPECT_EQ(p.Anchors[0][1].Dw, 1.0);
    EXPECT_EQ(p.Anchors[1][1].Fa, 50.0);
    EXPECT_EQ(p.Anchors[20][1].Dw, -0.02);
    EXPECT_EQ(p.Anchors[1][0].Fa, 0.0);
    EXPECT_EQ(p.Axial[5].MA, 0.0);
}

TEST(ResetProblem, LeavesTheAnchorAndAxialTablesAndRestoresTheCatalogue) {
    Fresh f;
    f.problem->Anchors[3][2].Fx = 7.0;
    f.problem->Profiles[4].EI = 1.0;
    f.state.ResultsValid = true;
    f.state.ManualShown = true;
    ResetProblem(*f.problem, f.state);
    EXPECT_EQ(f.problem->Anchors[3][2].Fx, 7.0);
    EXPECT_DOUBLE_EQ(f.problem->Profiles[4].EI, 13847.2);
    EXPECT_FALSE(f.state.ResultsValid);
    EXPECT_FALSE(f.state.ManualShown);
}

TEST(LayerExtension, RebuildsNewLayersOneMetreThickAndKeepsTheirProperties) {
    Fresh f;
    ProblemData& p = *f.problem;
    p.General.NL = 6;
    p.Geometry.Z[5] = 7.5;
    p.Geometry.Z[6] = 9.0;
    p.Value(Side::Left, 0, 5, property::c) = 12.0;
    p.General.NL = 4;
    ExtendLayers(p, 4, 6);
    p.General.NL = 6;
    UpdateLength(p);
    EXPECT_DOUBLE_EQ(p.Geometry.Z[5], 5.0);
    EXPECT_DOUBLE_EQ(p.Geometry.Z[6], 6.0);
    EXPECT_DOUBLE_EQ(p.Geometry.H[6], 1.0);
    EXPECT_DOUBLE_EQ(p.General.Length, 6.0);
    EXPECT_EQ(p.Value(Side::Left, 0, 5, property::c), 12.0);
}

TEST(ExcavationRule, TurnsALayerIntoWaterAndKeepsThePhreaticLevel) {
    double v[PropertyCount] = {0.0, 21.0, 2.5, 0.4, 10.0, 5.0, 0.3, 4.0, 0.5, 0.01};
    ApplyExcavationRule(v);
    const double expected[PropertyCount] = {0.0, 10.0, 2.5, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0};
    for (int prop = 0; prop < PropertyCount; ++prop) EXPECT_EQ(v[prop], expected[prop]) << prop;
}

TEST(Text, KeepsFortyCharactersWithoutSplittingOne) {
    const std::string umlauts(50, 'x');
    EXPECT_EQ(Text(umlauts).view().size(), 40u);
    std::string wide;
    for (int k = 0; k < 45; ++k) wide += "\xC3\xA4";  // a-umlaut, two bytes each
    const Text t(wide);
    EXPECT_EQ(Utf8Length(t.view()), 40u);
    EXPECT_EQ(t.view().size(), 80u);
}

TEST(DecodeFileText, KeepsUtf8AndConvertsWindows1252) {
    EXPECT_EQ(DecodeFileText("Gr\xC3\xBCn"), "Gr\xC3\xBCn");
    EXPECT_EQ(DecodeFileText("Gr\xFCn"), "Gr\xC3\xBCn");
    EXPECT_EQ(DecodeFileText("\x80"), "\xE2\x82\xAC");  // the euro sign
    EXPECT_EQ(DecodeFileText("\xC3"), "\xC3\x83");      // a lone lead byte is not UTF-8
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));              // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));          // surrogate
}

}  // namespace
}  // namespace qvr
