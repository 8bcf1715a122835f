// The profile catalogue window driven as a user does: EI and the radius of
// inertia kept consistent with A and E, the undefined radius of A or E of 0,
// the refusal of a negative number, the names.
#include "windows/profiles_window.h"

#include "model/edits.h"
#include "model/numbers.h"
#include "tests/support/tolerances.h"
#include "tests/windows/input_test_support.h"
#include "tests/windows/test_program.h"
#include "windows/input_grid.h"

#include <cmath>
#include <memory>
#include <string>

namespace qvr::win {
namespace {

namespace tolerance = test::tolerance;

using test::PressKey;

constexpr int NameCol = 1, AreaCol = 2, ECol = 4, HeightCol = 5, RadiusCol = 6, RigidityCol = 7;
int RowOf(int profile) {
    return profile + 1;
}

// Values typed with six decimals and recomputed through a square root agree
// to far better than this; the display shows six decimals.
constexpr double RadiusTolerance = 1e-12;  // m

class Profiles : public test::InputWindowTest {
protected:
    void SetUp() override {
        InputWindowTest::SetUp();
        profiles = CreateShown<TFormProfiles>(&WindowSet::Profiles, &AppState::ProfilesShown);
        ShowActive(*profiles);
    }
    void Enter(int col, int profile, std::string_view text) {
        InputWindowTest::Enter(*profiles->ProfileGrid, col, RowOf(profile), text);
    }
    std::string CellText(int col, int profile) const {
        return profiles->ProfileGrid->Cell(col, RowOf(profile));
    }
    Profile& P(int profile) { return TestProgram().problem.Profiles[profile]; }

    TFormProfiles* profiles = nullptr;
};

TEST_F(Profiles, ADefaultProfileShowsItsRadiusOfInertiaFromEi) {
    EXPECT_EQ(CellText(NameCol, 1), "Larssen 20");
    EXPECT_EQ(CellText(RadiusCol, 1), " 0.080800");
    EXPECT_EQ(CellText(RigidityCol, 1), "  13847.2");
    EXPECT_EQ(CellText(RigidityCol, 11), " 112778.4");
    EXPECT_EQ(profiles->ProfileGrid->Cell(AreaCol, 1), "     m²/m");
    EXPECT_EQ(profiles->ProfileGrid->Cell(RigidityCol, 1), "   kNm²/m");
}

TEST_F(Profiles, TheRadiusGivesEiAndEiGivesTheRadius) {
    Enter(AreaCol, 3, "0.01");
    Enter(RadiusCol, 3, "0.1");
    EXPECT_NEAR(P(3).EI, 21000.0, tolerance::LargeTwoRoutes);
    EXPECT_EQ(CellText(RigidityCol, 3), "  21000.0");

    Enter(RigidityCol, 3, "84000");
    EXPECT_NEAR(P(3).i, 0.2, RadiusTolerance);
    EXPECT_EQ(CellText(RadiusCol, 3), " 0.200000");

    Enter(ECol, 3, "105");  // EI follows E
    EXPECT_NEAR(P(3).EI, 42000.0, tolerance::LargeTwoRoutes);
    EXPECT_EQ(CellText(RigidityCol, 3), "  42000.0");
}

// A 1.2 m concrete diaphragm wall has an EI of millions; what no datafile
// line could hold is refused by name, never clamped.
TEST_F(Profiles, AConcreteWallIsEnteredAndWhatADatafileCannotHoldIsRefusedByName) {
    Enter(AreaCol, 4, "1.2");
    Enter(ECol, 4, "30");
    Enter(RadiusCol, 4, "0.3464");
    EXPECT_NEAR(P(4).EI, 30e6 * 1.2 * 0.3464 * 0.3464, tolerance::LargeTwoRoutes);
    Enter(RigidityCol, 4, "4320000");
    EXPECT_EQ(P(4).EI, 4320000.0);
    EXPECT_EQ(CellText(RigidityCol, 4), "4320000.0");

    struct Case {
        int col;
        const char* entry;
        const char* message;
    };
    const Case cases[] = {
        {RigidityCol, "1e11", "EI must lie between 0 and 99999999999.9."},
        {ECol, "1e9", "E must lie between 0 and 999999999.999."},
        {RadiusCol, "1000", "EI must lie between 0 and 99999999999.9."},  // the EI it gives
        {AreaCol, "1e-14", "i must lie between 0 and 999999.999999."},    // the i it gives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        test::ClickCell(*profiles->ProfileGrid, c.col, RowOf(4));  // takes in the cell left
        fake.dialogs.ClearRecord();
        const Profile before = P(4);
        const std::string shown = CellText(c.col, 4);
        Type(*profiles->ProfileGrid, c.entry);
        PressKey(*profiles->ProfileGrid, Qt::Key_Return);
        EXPECT_EQ(fake.dialogs.LastMessage(), c.message);
        EXPECT_TRUE(P(4) == before);
        EXPECT_EQ(CellText(c.col, 4), shown);
        EXPECT_EQ(profiles->ProfileGrid->Row(), RowOf(4)) << "the cursor stays";
    }
}

TEST_F(Profiles, ANewAreaKeepsEiAndChangesTheRadiusAtTheNextRefresh) {
    Enter(AreaCol, 2, "0.01");
    Enter(RadiusCol, 2, "0.1");
    Enter(AreaCol, 2, "0.02");
    EXPECT_NEAR(P(2).EI, 21000.0, tolerance::LargeTwoRoutes);
    EXPECT_EQ(CellText(RadiusCol, 2), " 0.100000");
    profiles->FormPaint();
    EXPECT_NEAR(P(2).i, 0.1 * std::sqrt(0.5), RadiusTolerance);
    EXPECT_EQ(CellText(RadiusCol, 2), Fixed(0.1 * std::sqrt(0.5), 9, 6));
}

// The radius of inertia has no value when A or E is 0: it is shown and
// stored as 0, never as a meaningless number.
TEST_F(Profiles, AZeroAreaOrModulusGivesARadiusOfZero) {
    struct Case {
        int col;
        const char* typed;
    };
    for (const Case c : {Case{AreaCol, "0"}, Case{ECol, "0"}}) {
        ResetProblem(TestProgram().problem, TestProgram().app);
        profiles->FormPaint();
        Enter(c.col, 4, c.typed);
        Enter(RigidityCol, 4, "5000");
        EXPECT_EQ(P(4).i, 0.0) << c.col;
        EXPECT_EQ(CellText(RadiusCol, 4), " 0.000000") << c.col;
        profiles->FormPaint();
        EXPECT_EQ(P(4).i, 0.0) << c.col;
        EXPECT_EQ(CellText(RadiusCol, 4), " 0.000000") << c.col;
        EXPECT_EQ(P(4).EI, 5000.0) << c.col;
    }
}

TEST_F(Profiles, ANegativeNumberLeavesOneInTheCellUntilTheCellIsLeftAgain) {
    struct Case {
        int col;
        const char* one;
    };
    for (const Case c : {Case{HeightCol, " 1.000000"}, Case{ECol, "    1.000"}}) {
        fake.dialogs.ClearRecord();
        const auto before = std::make_unique<ProblemData>(TestProgram().problem);
        test::ClickCell(*profiles->ProfileGrid, c.col, RowOf(5));
        Type(*profiles->ProfileGrid, "-2");
        PressKey(*profiles->ProfileGrid, Qt::Key_Return);
        EXPECT_EQ(fake.dialogs.LastMessage(), "Enter positive integer number");
        EXPECT_EQ(CellText(c.col, 5), c.one);
        EXPECT_EQ(profiles->ProfileGrid->Row(), RowOf(5));
        EXPECT_TRUE(TestProgram().problem == *before);
        PressKey(*profiles->ProfileGrid, Qt::Key_Return);
        EXPECT_EQ(c.col == ECol ? P(5).E : P(5).t, 1.0);
        EXPECT_EQ(profiles->ProfileGrid->Row(), RowOf(6));
    }
}

TEST_F(Profiles, NamesAreCutToTwentyCharactersAndRefusedWhenTheyHoldAComma) {
    Enter(NameCol, 20, "Larssen 607n K reinforced");
    EXPECT_EQ(P(20).ProfileName, "Larssen 607n K reinf");
    EXPECT_EQ(CellText(NameCol, 20), "Larssen 607n K reinf");
    EXPECT_EQ(profiles->ProfileGrid->Row(), RowOf(1)) << "Enter wraps from the last profile";

    // The name comes last on its datafile line, so a leading "#" reads back.
    Enter(NameCol, 6, "#AZ 18");
    EXPECT_EQ(P(6).ProfileName, "#AZ 18");
    for (const char* name : {"AZ 18, 700", ","}) {
        fake.dialogs.ClearRecord();
        test::ClickCell(*profiles->ProfileGrid, NameCol, RowOf(7));
        Type(*profiles->ProfileGrid, name);
        PressKey(*profiles->ProfileGrid, Qt::Key_Return);
        EXPECT_EQ(fake.dialogs.LastMessage(), ProfileNameCommaMessage) << name;
        EXPECT_EQ(P(7).ProfileName, "Larssen 20") << name;
        EXPECT_EQ(CellText(NameCol, 7), "Larssen 20") << name;
        EXPECT_EQ(profiles->ProfileGrid->Row(), RowOf(7)) << name;
    }
}

TEST_F(Profiles, TheWindowIsPlacedAndSizedToItsGrid) {
    // 0.3 x 1024 (the offscreen platform's frame of 2 pixels shifts a window
    // moved while it is shown).
    constexpr int FramePixels = 2;
    EXPECT_NEAR(profiles->Left(), 307, FramePixels);
    // 0.4 x 768 = 307 would put the bottom of the window off a 768-pixel
    // screen: it is moved up until it fits.
    EXPECT_LT(profiles->Top(), 307);
    EXPECT_LE(profiles->Top() + profiles->frameGeometry().height(), 768);
    EXPECT_EQ(profiles->ClientWidth(), 534);
    EXPECT_EQ(profiles->ClientHeight(), 454);
    EXPECT_EQ(profiles->ProfileGrid->Height(), 420);
    EXPECT_EQ(profiles->ProfileGrid->Top(), 34);
    EXPECT_EQ(profiles->ProfileGrid->RowCount(), 22);
}

TEST_F(Profiles, HelpListsTheFields) {
    profiles->SpeedButtonHelp->click();
    const std::string help = fake.dialogs.LastMessage();
    EXPECT_EQ(help.rfind("This is a catalogue of sheet pile profiles, available for the problem.\n", 0), 0u);
    EXPECT_NE(help.find("- EI =EAi² : flexural rigidity, in kNm²/m.\n"), std::string::npos);
}

TEST_F(Profiles, PicturedForTheManual) {
    Screenshot(*profiles, "profiles.png");
}

}  // namespace
}  // namespace qvr::win
