// The soil layers window driven as a user does: entries carried into the
// later steps and to both sides, the excavation rule, the clamps of Kp and
// Kn, the thickness and name rules, and the redraw order of a step change.
#include "tests/windows/test_program.h"
#include "windows/anchors_window.h"
#include "windows/axis_window.h"
#include "windows/input_grid.h"
#include "windows/profiles_window.h"
#include "windows/soils_window.h"

#include "model/numbers.h"
#include "tests/windows/input_test_support.h"
#include "tests/windows/step_picking.h"

#include <QLineEdit>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvr::win {
namespace {

using test::PressKey;
using test::ProcessEvents;

constexpr int NameCol = 1, HCol = 2, WdCol = 3, ZwCol = 5, KaCol = 9, KpCol = 10, KnCol = 11;
int RowOf(int layer) {
    return layer + 1;
}
int ColOf(Property p) {
    return WdCol + p;
}

class Soils : public test::InputWindowTest {
protected:
    void SetUp() override {
        InputWindowTest::SetUp();
        soils = CreateShown<TFormSoils>(&WindowSet::Soils, &AppState::SoilsShown);
    }
    void Open(int nt = 1) { OpenWithSteps(*soils, nt); }
    // Picks a step (0..9) and a side in the selectors as the user does.
    void PickStep(int step) { test::PickStep(*soils, step); }
    void PickSide(Side side) {
        soils->ComboBoxSide->setFocus();
        QTest::keyClick(soils->ComboBoxSide, side == Side::Right ? Qt::Key_Down : Qt::Key_Up);
        ProcessEvents();
    }
    void Enter(int col, int layer, std::string_view text) {
        InputWindowTest::Enter(*soils->SoilGrid, col, RowOf(layer), text);
    }
    std::string CellText(int col, int layer) const { return soils->SoilGrid->Cell(col, RowOf(layer)); }

    static double& At(ProblemData& p, Side side, int step, int layer, Property prop) {
        return p.Layers[Index(side)][step][layer][prop];
    }
    static void Excavate(ProblemData& p, Side side, int step, int layer) {
        At(p, side, step, layer, property::Wd) = 0.0;
        ApplyExcavationRule(p.Layers[Index(side)][step][layer]);
    }

    TFormSoils* soils = nullptr;
};

TEST_F(Soils, WdZeroInStepTwoExcavatesThatLayerAndSideInStepsTwoToNtOnly) {
    Open(3);
    PickStep(2);
    PickSide(Side::Right);
    ASSERT_EQ(TestProgram().app.CurrentStep, 2);
    ASSERT_EQ(TestProgram().app.CurrentSide, Side::Right);
    const auto expected = std::make_unique<ProblemData>(TestProgram().problem);
    Excavate(*expected, Side::Right, 2, 3);
    Excavate(*expected, Side::Right, 3, 3);

    Enter(WdCol, 3, "0");

    EXPECT_TRUE(TestProgram().problem == *expected);  // steps 0 and 1 and the left side untouched
    EXPECT_EQ(At(TestProgram().problem, Side::Right, 3, 3, property::Ws), 10.0);
    EXPECT_EQ(At(TestProgram().problem, Side::Right, 3, 3, property::Dw), 1.0);
    EXPECT_EQ(CellText(ColOf(property::Ka), 3), "     1.000");
    EXPECT_TRUE(fake.dialogs.Messages().empty());
}

TEST_F(Soils, KpAndKnAreClampedBetweenKaAndKp) {
    Open(1);
    Enter(KaCol, 3, "0.33");
    struct Case {
        int col;
        const char* typed;
        double stored;
        const char* shown;
    };
    const Case cases[] = {
        {KnCol, "5", 3.0, "     3.000"},     // lowered to Kp
        {KnCol, "0.1", 0.33, "     0.330"},  // raised to Ka
        {KpCol, "0.2", 0.33, "     0.330"},  // raised to Ka
        {KpCol, "2.5", 2.5, "     2.500"},   // within the range: as typed
    };
    for (const Case& c : cases) {
        Enter(c.col, 3, c.typed);
        const auto p = static_cast<Property>(c.col - WdCol);
        for (const Side side : {Side::Left, Side::Right})
            for (int step = 0; step <= 1; ++step)
                EXPECT_DOUBLE_EQ(At(TestProgram().problem, side, step, 3, p), c.stored)
                    << c.typed << " step " << step;
        EXPECT_EQ(CellText(c.col, 3), c.shown) << c.typed;
    }
}

TEST_F(Soils, AnEditInStepZeroSetsBothSidesInEveryStepOverwritingLaterChanges) {
    Open(3);
    PickStep(2);
    PickSide(Side::Right);
    Enter(ZwCol, 3, "5");
    ASSERT_EQ(At(TestProgram().problem, Side::Right, 2, 3, property::Zw), 5.0);
    ASSERT_EQ(At(TestProgram().problem, Side::Right, 1, 3, property::Zw), 1.0);
    PickStep(0);
    EXPECT_FALSE(soils->ComboBoxSide->Visible());
    EXPECT_EQ(soils->LabelSide->Caption(), "Left and Right Sides");

    Enter(ZwCol, 3, "2.5");

    for (const Side side : {Side::Left, Side::Right})
        for (int step = 0; step <= 3; ++step)
            EXPECT_EQ(At(TestProgram().problem, side, step, 3, property::Zw), 2.5) << step;
    // Steps beyond NT keep what they held.
    EXPECT_EQ(At(TestProgram().problem, Side::Left, 4, 3, property::Zw), 1.0);
}

// Left layer 1 is excavated from step 1 on (Ka = Kp = Kn = 1), so carrying a
// Kn of 0.5 through the left side raises it to 1 there; the right side
// clamps the entered 0.5 on its own, and the initial state stays the same on
// both sides.
TEST_F(Soils, AStepZeroEntryClampedInALaterStepLeavesTheInitialStateTheSameOnBothSides) {
    Open(2);
    Enter(KnCol, 1, "0.5");
    ProblemData& p = TestProgram().problem;
    EXPECT_EQ(At(p, Side::Left, 0, 1, property::Kn), 0.5);
    EXPECT_EQ(At(p, Side::Right, 0, 1, property::Kn), 0.5);
    EXPECT_EQ(At(p, Side::Left, 1, 1, property::Kn), 1.0);
    EXPECT_EQ(At(p, Side::Right, 2, 1, property::Kn), 0.5);
    for (int prop = 0; prop < PropertyCount; ++prop)
        EXPECT_EQ(p.Layers[0][0][1][prop], p.Layers[1][0][1][prop]) << prop;
}

TEST_F(Soils, ThicknessChangesAfterStepZeroAreRefusedUnlessAtMostOneMillimetre) {
    struct Case {
        int step;
        const char* typed;
        double h;  // thickness of layer 2 afterwards
        bool message;
    };
    const Case cases[] = {
        {0, "2.5", 2.5, false},     {1, "1.5", 1.0, true},    {1, "1.001", 1.001, false},
        {1, "0.999", 0.999, false}, {1, "1.0011", 1.0, true},
    };
    Open(1);
    for (const Case& c : cases) {
        ResetProblem(TestProgram().problem, TestProgram().app);
        TestProgram().app.SoilsShown = true;
        soils->FormPaint();
        PickStep(c.step);
        fake.dialogs.ClearRecord();
        Enter(HCol, 2, c.typed);
        const ProblemData& p = TestProgram().problem;
        EXPECT_DOUBLE_EQ(p.Geometry.H[2], c.h) << c.typed;
        EXPECT_DOUBLE_EQ(p.Geometry.Z[2], 1.0 + c.h) << c.typed;
        EXPECT_DOUBLE_EQ(p.Geometry.Z[4], 3.0 + c.h) << c.typed;  // the deeper points follow
        EXPECT_DOUBLE_EQ(p.General.Length, 3.0 + c.h) << c.typed;
        EXPECT_EQ(CellText(HCol, 2), Fixed(c.h, 10, 3)) << c.typed;
        if (c.message) {
            EXPECT_EQ(fake.dialogs.LastMessage(), "Layer thickness can be changed in\ninitial state only.");
        } else {
            EXPECT_TRUE(fake.dialogs.Messages().empty()) << c.typed;
        }
        EXPECT_EQ(soils->SoilGrid->Row(), RowOf(3)) << "the cursor moves on in any case";
    }
}

TEST_F(Soils, NamesAreCutToTwentyCharactersAndChangeInTheInitialStateOnly) {
    Open(1);
    Enter(NameCol, 2, "Clay with sand lenses 12345");
    EXPECT_EQ(TestProgram().problem.SoilName[2], "Clay with sand lense");
    EXPECT_EQ(CellText(NameCol, 2), "Clay with sand lense");

    PickStep(1);
    test::ClickCell(*soils->SoilGrid, NameCol, RowOf(3));
    Type(*soils->SoilGrid, "Peat");
    PressKey(*soils->SoilGrid, Qt::Key_Return);
    EXPECT_EQ(fake.dialogs.LastMessage(), "Soil name can be changed in\ninitial state only.");
    EXPECT_EQ(TestProgram().problem.SoilName[3], "Soil 3");
    EXPECT_EQ(CellText(NameCol, 3), "Soil 3");
    EXPECT_EQ(soils->SoilGrid->Row(), RowOf(3)) << "the cursor stays";
}

// Layer names are not stored in the datafile: "#" and commas do no harm.
TEST_F(Soils, NamesWithAHashOrACommaAreAccepted) {
    Open(1);
    for (const char* name : {"#3 Sand", "Sand, silty"}) {
        fake.dialogs.ClearRecord();
        test::ClickCell(*soils->SoilGrid, NameCol, RowOf(2));
        Type(*soils->SoilGrid, name);
        PressKey(*soils->SoilGrid, Qt::Key_Return);
        EXPECT_TRUE(fake.dialogs.Messages().empty()) << name;
        EXPECT_EQ(TestProgram().problem.SoilName[2], name);
        EXPECT_EQ(soils->SoilGrid->Row(), RowOf(3)) << name;
    }
}

TEST_F(Soils, ANegativeNumberIsRefusedAndNothingIsStored) {
    Open(1);
    const auto before = std::make_unique<ProblemData>(TestProgram().problem);
    test::ClickCell(*soils->SoilGrid, ColOf(property::c), RowOf(3));
    Type(*soils->SoilGrid, "-5");
    PressKey(*soils->SoilGrid, Qt::Key_Return);
    EXPECT_EQ(fake.dialogs.LastMessage(), "Enter non-negative number");
    EXPECT_TRUE(TestProgram().problem == *before);
    EXPECT_EQ(soils->SoilGrid->Row(), RowOf(3));
    EXPECT_EQ(CellText(ColOf(property::c), 3), "     0.000");
}

TEST_F(Soils, ANumberNoDatafileLineCouldHoldIsRefusedByName) {
    Open(1);
    const auto before = std::make_unique<ProblemData>(TestProgram().problem);
    struct Case {
        int col;
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {ColOf(property::Wd), "1e7", "Wd must lie between 0 and 9999999.999."},
        {ColOf(property::Dw), "12345678", "Dw must lie between 0 and 9999999.999."},
        {HCol, "1e13", "H must lie between 0 and 999999999999.999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        fake.dialogs.ClearRecord();
        test::ClickCell(*soils->SoilGrid, c.col, RowOf(3));
        Type(*soils->SoilGrid, c.entry);
        PressKey(*soils->SoilGrid, Qt::Key_Return);
        EXPECT_EQ(fake.dialogs.LastMessage(), c.message);
        EXPECT_TRUE(TestProgram().problem == *before);
        EXPECT_EQ(soils->SoilGrid->Row(), RowOf(3));
    }
    Enter(ColOf(property::Wd), 3, "9999999");  // the largest that fits is taken as typed
    EXPECT_EQ(At(TestProgram().problem, Side::Left, 1, 3, property::Wd), 9999999.0);
}

TEST_F(Soils, TextThatIsNoNumberIsStoredAsZero) {
    Open(1);
    Enter(ColOf(property::q), 4, "abc");
    EXPECT_EQ(At(TestProgram().problem, Side::Left, 1, 4, property::q), 0.0);
    Enter(ColOf(property::q), 4, "12.5kPa");
    EXPECT_EQ(At(TestProgram().problem, Side::Right, 1, 4, property::q), 12.5);
}

TEST_F(Soils, MerelyMovingTheCursorClearsResultsValid) {
    Open(1);
    const auto before = std::make_unique<ProblemData>(TestProgram().problem);
    TestProgram().app.ResultsValid = true;
    test::ClickCell(*soils->SoilGrid, ColOf(property::Ws), RowOf(2));
    EXPECT_FALSE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(TestProgram().problem == *before);
    EXPECT_EQ(TestProgram().app.CurrentCol, ColOf(property::Ws));
    EXPECT_EQ(TestProgram().app.CurrentRow, RowOf(2));
}

TEST_F(Soils, EnterMovesDownAndWrapsFromTheLastLayerToTheFirst) {
    Open(1);
    test::ClickCell(*soils->SoilGrid, ColOf(property::Ws), RowOf(4));
    EXPECT_EQ(soils->SoilGrid->verticalScrollBar()->value(), 0) << "the headings stay in view";
    Type(*soils->SoilGrid, "21");
    PressKey(*soils->SoilGrid, Qt::Key_Return);
    EXPECT_EQ(At(TestProgram().problem, Side::Right, 1, 4, property::Ws), 21.0);
    EXPECT_EQ(soils->SoilGrid->Row(), RowOf(1));
    EXPECT_EQ(soils->SoilGrid->Col(), ColOf(property::Ws));
    EXPECT_TRUE(soils->SoilGrid->EditorShown());
}

TEST_F(Soils, EnterTakesTheEntryInOnAGridOfOneLayer) {
    TestProgram().problem.General.NL = 1;
    Open(1);
    ASSERT_EQ(soils->SoilGrid->RowCount(), 3);
    Enter(ColOf(property::Ws), 1, "19");
    EXPECT_EQ(At(TestProgram().problem, Side::Right, 1, 1, property::Ws), 19.0);
    EXPECT_EQ(CellText(ColOf(property::Ws), 1), "    19.000");
}

TEST_F(Soils, TheGridShowsTheChosenStepAndSideAndSizesTheWindowToTheLayers) {
    Open(1);
    EXPECT_EQ(soils->Width(), 725);
    EXPECT_EQ(soils->Left(), 40);
    EXPECT_EQ(soils->Top(), 268);  // 0.35 x 768, truncated
    EXPECT_EQ(soils->ClientHeight(), 4 * 19 + soils->PanelSoil->Height() + 38);
    EXPECT_EQ(soils->SoilGrid->Cell(ColOf(property::Wd), 1), "    kN/m³");
    EXPECT_EQ(soils->SoilGrid->Cell(ColOf(property::q), 1), "    kN/m²");
    EXPECT_EQ(CellText(0, 1), " 1");
    EXPECT_EQ(CellText(ColOf(property::Wd), 1), "    16.000");
    EXPECT_EQ(CellText(ColOf(property::Ka), 1), "     0.333");
    PickStep(1);
    EXPECT_TRUE(soils->ComboBoxSide->Visible());
    EXPECT_EQ(soils->LabelSide->Caption(), "");
    EXPECT_EQ(CellText(ColOf(property::Wd), 1), "     0.000");  // the excavation on the left
    PickSide(Side::Right);
    EXPECT_EQ(CellText(ColOf(property::Wd), 1), "    16.000");
    TestProgram().problem.General.NL = 6;
    soils->FormPaint();
    EXPECT_EQ(soils->SoilGrid->RowCount(), 8);
    EXPECT_EQ(soils->ClientHeight(), 6 * 19 + soils->PanelSoil->Height() + 38);
}

TEST_F(Soils, HelpShowsTheColumnsAndTheSoilModel) {
    Open(1);
    soils->SpeedButtonHelp->click();
    const std::string help = fake.dialogs.LastMessage();
    EXPECT_EQ(help.rfind("This is a presentation of the soil properies in all layers", 0), 0u);
    EXPECT_NE(help.find("-   Wd : volumetric weight in dry condition, in kN/m³,\n"), std::string::npos);
    EXPECT_NE(help.find("Kp*S+2*c*sqrt(Kp)"), std::string::npos);
}

TEST_F(Soils, AStepChangeRefreshesTheOtherShownWindowsInOrderAndItselfLast) {
    Open(2);
    // The probes note what the soil grid showed at each refresh.
    std::vector<std::string> refreshes;
    auto look = [this] { return CellText(ColOf(property::Wd), 1); };
    test::LookingProbe anchors("anchors", refreshes, look), sections("sections", refreshes, look),
        tables("tables", refreshes, look), graphs("graphs", refreshes, look);
    WindowSet& w = TheWindows();
    w.Anchors = &anchors, w.Sections = &sections, w.Tables = &tables, w.Graphs = &graphs;
    AppState& s = TestProgram().app;
    s.AnchorsShown = s.SectionsShown = s.TablesShown = s.GraphsShown = true;

    refreshes.clear();
    PickStep(2);
    // Step 0 is still shown while the others refresh.
    EXPECT_EQ(refreshes, (std::vector<std::string>{"anchors:    16.000", "sections:    16.000",
                                                   "graphs:    16.000", "tables:    16.000"}));
    EXPECT_EQ(CellText(ColOf(property::Wd), 1), "     0.000");

    refreshes.clear();
    s.SectionsShown = false;
    PickStep(0);
    EXPECT_EQ(refreshes, (std::vector<std::string>{"anchors:     0.000"})) << "no output windows for step 0";
}

TEST_F(Soils, AStepChangeBringsTheRealAnchorsWindowToTheNewStep) {
    auto* anchors = Create<TFormAnchors>();
    TheWindows().Anchors = anchors;
    TestProgram().app.AnchorsShown = true;
    Open(1);
    ASSERT_EQ(anchors->AnchorsGrid->Cell(3, 3), "       0.000");
    PickStep(1);
    EXPECT_EQ(anchors->ComboBoxStep->Text(), " 1");
    EXPECT_EQ(anchors->AnchorsGrid->Cell(3, 3), "      50.000");  // Fa at point 1 in step 1
}

// Each input window's close box hides it and clears its shown flag; the data stay.
TEST_F(Soils, TheCloseBoxOfEachInputWindowHidesItAndClearsItsFlag) {
    struct Case {
        ChildForm* window;
        bool AppState::*shown;
    };
    const Case cases[] = {
        {soils, &AppState::SoilsShown},
        {Create<TFormAnchors>(), &AppState::AnchorsShown},
        {Create<TFormAxis>(), &AppState::AxialShown},
        {Create<TFormProfiles>(), &AppState::ProfilesShown},
    };
    for (const Case& c : cases) {
        ShowActive(*c.window);
        TestProgram().app.*c.shown = true;
        const auto before = std::make_unique<ProblemData>(TestProgram().problem);
        c.window->Close();
        ProcessEvents();
        EXPECT_FALSE(c.window->Visible()) << c.window->Caption();
        EXPECT_FALSE(TestProgram().app.*c.shown) << c.window->Caption();
        EXPECT_TRUE(TestProgram().problem == *before) << c.window->Caption();
    }
    EXPECT_EQ(cases[0].window->Caption(), "Properties of Soil Layers");
    EXPECT_EQ(cases[1].window->Caption(), "Anchors");
    EXPECT_EQ(cases[2].window->Caption(), "Axial Forces");
    EXPECT_EQ(cases[3].window->Caption(), "Catalogue of Sheet Pile Profiles");
    EXPECT_TRUE(cases[0].window->IsToolWindow());
}

TEST_F(Soils, PicturedForTheManual) {
    Open(1);
    PickStep(1);
    Screenshot(*soils, "soils.png");
}

// With phi' in the design data the window offers the layer's Ka, Kp and Kn
// and takes them in as typed entries; without it the button stays disabled.
TEST_F(Soils, TheCoefficientsOfALayersPhiAreOfferedAndTakenInAsEntries) {
    Open(1);
    ASSERT_TRUE(EditLayerStrength(TestProgram().problem.Design, 3, 30.0, 2.0 / 3.0, 0.0).stored);
    // The offer follows the cursor as it moves, to the row it goes to.
    soils->SoilGrid->SetCurrentCell(KaCol, RowOf(2));
    EXPECT_FALSE(soils->SpeedButtonFromPhi->isEnabled());
    soils->SoilGrid->SetCurrentCell(KaCol, RowOf(3));
    ASSERT_TRUE(soils->SpeedButtonFromPhi->isEnabled());
    soils->SoilGrid->SetCurrentCell(KaCol, RowOf(4));
    EXPECT_FALSE(soils->SpeedButtonFromPhi->isEnabled());
    soils->SoilGrid->SetCurrentCell(KaCol, RowOf(3));
    ASSERT_TRUE(soils->SpeedButtonFromPhi->isEnabled());
    EXPECT_EQ(soils->SpeedButtonFromPhi->toolTip().toStdString(), "Ka 0.279, Kp 3.000, Kn 0.500 from phi'");
    TestProgram().app.ResultsValid = true;
    QTest::mouseClick(soils->SpeedButtonFromPhi, Qt::LeftButton);
    ProcessEvents();
    for (const Side side : {Side::Left, Side::Right}) {
        EXPECT_EQ(At(TestProgram().problem, side, 1, 3, property::Ka), 0.279);
        EXPECT_EQ(At(TestProgram().problem, side, 1, 3, property::Kn), 0.5);
    }
    EXPECT_EQ(CellText(KaCol, 3), "     0.279");
    EXPECT_FALSE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(fake.dialogs.Messages().empty());
}

}  // namespace
}  // namespace qvr::win
