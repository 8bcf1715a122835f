// The main window: the general-data grid, the showing and hiding of the other
// windows, placement, Open and Save, and Compute with its pacing.
#include "tests/windows/test_program.h"
#include "windows/anchors_window.h"
#include "windows/main_window.h"
#include "windows/profiles_window.h"
#include "windows/verification_window.h"

#include "engine/compute.h"
#include "model/datafile.h"
#include "model/edits.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "platform/menu.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "tests/platform/gui_test_support.h"
#include "tests/windows/program_windows.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace qvr::win {
namespace {

enum Row { LicensedUser, FileName, ProblemName, Length, Elements, Layers, Steps, ProfileRow };

class MainWindow : public test::ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        main->QuitProgram = [this] { ++quits; };
        grid = main->MainGrid;
        fake.dialogs.ClearRecord();
    }

    // The user moves to the row, types the text and leaves the cell with Tab
    // (which goes on to the next row, from the last to the first).
    void Enter(int row, const std::string& text) {
        grid->SetCurrentCell(1, row);
        grid->ShowEditor();
        test::TypeText(*grid, text);
        test::PressKey(*grid, Qt::Key_Tab);
    }
    // The window becomes the active one again after another window was.
    void Reactivate() {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(TheWindows().Soils, &activate);
        QApplication::sendEvent(main, &activate);
    }
    bool OutputCommandsEnabled() const {
        return main->SpeedButtonScreenOutput->Enabled() && main->SpeedButtonScreenGraphs->Enabled() &&
               main->Results1->Enabled() && main->Graphs1->Enabled();
    }
    bool OutputCommandsDisabled() const {
        return !main->SpeedButtonScreenOutput->Enabled() && !main->SpeedButtonScreenGraphs->Enabled() &&
               !main->Results1->Enabled() && !main->Graphs1->Enabled();
    }
    void ClickCompute() { QTest::mouseClick(main->SpeedButtonRun, Qt::LeftButton); }
    std::string Path(const char* name) const { return (folder.path() + "/" + name).toStdString(); }

    ui::StringGrid* grid = nullptr;
    int quits = 0;
};

TEST_F(MainWindow, StartsOnTheDefaultProblemWithTheOutputCommandsDisabled) {
    EXPECT_EQ(main->Caption(), "QVR2000 - Sheet Pile Wall");
    EXPECT_EQ(grid->Cell(0, Elements), "Number of Elements");
    EXPECT_EQ(grid->Cell(1, FileName), "New.qvr");
    EXPECT_EQ(grid->Cell(1, Length), "       4.000");
    EXPECT_EQ(grid->Cell(1, Elements), "     100");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_TRUE(OutputCommandsDisabled());
    EXPECT_TRUE(main->SpeedButtonSave->Enabled());
    EXPECT_FALSE(main->SpeedButtonQuit->Visible());
    EXPECT_FALSE(main->PanelOptions->Visible());
    EXPECT_FALSE(main->PanelProgress->Visible());
    for (ChildForm* other : {TheWindows().Soils, TheWindows().Tables}) EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(TheWindows().Manual->Visible());
}

TEST_F(MainWindow, CountsAreClampedToTheirLimits) {
    const struct {
        int layers;    // NL before the entry
        int elements;  // NN before the entry
        Row row;
        const char* typed;
        int stored;
    } cases[] = {
        {4, 100, Elements, "5000", 1000}, {4, 100, Elements, "5", 10},    {10, 100, Elements, "15", 20},
        {4, 100, Layers, "30", 20},       {4, 30, Layers, "30", 15},      {4, 100, Steps, "25", 20},
        {4, 100, Steps, "12abc", 12},     {4, 100, ProfileRow, "21", 20}, {4, 100, Elements, "  250", 250},
    };
    for (const auto& c : cases) {
        GeneralData& g = TestProgram().problem.General;
        g.NL = c.layers;
        g.NN = c.elements;
        main->FormPaint();
        Enter(c.row, c.typed);
        const int counts[] = {g.NN, g.NL, g.NT, g.NP};
        EXPECT_EQ(counts[c.row - Elements], c.stored) << "typed " << c.typed << " in row " << c.row;
        EXPECT_EQ(grid->Cell(1, c.row), Int(c.stored, 8)) << "typed " << c.typed;
        EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
        EXPECT_EQ(grid->Row(), c.row == ProfileRow ? 0 : c.row + 1);
    }
}

TEST_F(MainWindow, InvalidEntriesAreRefusedWithAMessageAndTheOldValue) {
    const struct {
        Row row;
        const char* typed;
        const char* message;
        const char* restored;
    } cases[] = {
        {Steps, "0", "Enter positive integer number", "       1"},
        {Steps, "-3", "Enter positive integer number", "       1"},
        {Steps, "word", "Enter positive integer number", "       1"},
        {Elements, "   ", "Enter positive integer number", "     100"},
        {Length, "-2.5", "Enter positive number", "       4.000"},
        {Length, "0", "Enter positive number", "       4.000"},
    };
    const ProblemData before = TestProgram().problem;
    for (const auto& c : cases) {
        fake.dialogs.ClearRecord();
        Enter(c.row, c.typed);
        EXPECT_EQ(fake.dialogs.LastMessage(), c.message) << "typed " << c.typed;
        EXPECT_EQ(grid->Cell(1, c.row), c.restored) << "typed " << c.typed;
        EXPECT_EQ(grid->Row(), c.row) << "the cursor stays on the refused entry";
        EXPECT_EQ(TestProgram().app.CurrentRow, c.row);
        EXPECT_TRUE(TestProgram().problem == before) << "typed " << c.typed;
        main->FormPaint();  // back to row 0 for the next case
    }
}

TEST_F(MainWindow, TextsThatASaveWouldNotGiveBackAreRefused) {
    const struct {
        Row row;
        const char* typed;
    } cases[] = {{LicensedUser, "#1 user"}, {FileName, "a,b.qvr"}, {ProblemName, "Quay wall, phase 2"}};
    const ProblemData before = TestProgram().problem;
    for (const auto& c : cases) {
        fake.dialogs.ClearRecord();
        Enter(c.row, c.typed);
        EXPECT_EQ(fake.dialogs.LastMessage(), UnsafeGeneralTextMessage) << c.typed;
        EXPECT_EQ(grid->Row(), c.row);
        EXPECT_EQ(grid->Cell(1, c.row), c.typed) << "the typed text stays to be corrected";
        EXPECT_TRUE(TestProgram().problem == before) << c.typed;
        main->FormPaint();
    }
    // A "#" inside a text and a long text are fine; the long one is cut to 40.
    Enter(ProblemName, "Wall #2 of the harbour extension at the east pier");
    EXPECT_EQ(TestProgram().problem.General.ProblemName, "Wall #2 of the harbour extension at the ");
    EXPECT_EQ(grid->Cell(1, ProblemName), "Wall #2 of the harbour extension at the ");
}

TEST_F(MainWindow, ANewFileNameIsProposedByBothDialogs) {
    Enter(FileName, "Quay.qvr");
    EXPECT_EQ(TestProgram().problem.General.FileName, "Quay.qvr");
    EXPECT_EQ(main->OpenDialog1.fileName, "Quay.qvr");
    EXPECT_EQ(main->SaveDialog1.fileName, "Quay.qvr");
}

TEST_F(MainWindow, ChangingTheLayersExtendsTheGeometryAndShowsTheLengthAtOnce) {
    Enter(Layers, "6");
    const LayerGeometry& geometry = TestProgram().problem.Geometry;
    EXPECT_DOUBLE_EQ(geometry.Z[5], 5.0);
    EXPECT_DOUBLE_EQ(geometry.Z[6], 6.0);
    EXPECT_DOUBLE_EQ(geometry.H[6], 1.0);
    EXPECT_EQ(grid->Cell(1, Length), "       6.000");
    Enter(Layers, "3");
    EXPECT_DOUBLE_EQ(TestProgram().problem.General.Length, 3.0);
    EXPECT_EQ(grid->Cell(1, Length), "       3.000");
    EXPECT_DOUBLE_EQ(geometry.Z[6], 6.0) << "entries beyond NL are retained";
}

TEST_F(MainWindow, ATypedLengthHoldsUntilTheWindowIsActivatedAgain) {
    Enter(Length, "7.5");
    EXPECT_DOUBLE_EQ(TestProgram().problem.General.Length, 7.5);
    EXPECT_EQ(grid->Cell(1, Length), "       7.500");
    Reactivate();
    EXPECT_DOUBLE_EQ(TestProgram().problem.General.Length, 4.0);
    EXPECT_EQ(grid->Cell(1, Length), "       4.000");
    EXPECT_EQ(grid->Row(), 0);
    // A length beyond what a datafile can hold is refused by name, not clamped.
    Enter(Length, "1e9");
    EXPECT_DOUBLE_EQ(TestProgram().problem.General.Length, 1e9);
    Reactivate();
    fake.dialogs.ClearRecord();
    Enter(Length, "1e13");
    EXPECT_EQ(fake.dialogs.LastMessage(), "Length must lie between 0 and 999999999999.999.");
    EXPECT_DOUBLE_EQ(TestProgram().problem.General.Length, 4.0);
    EXPECT_EQ(grid->Cell(1, Length), "       4.000");
}

TEST_F(MainWindow, EveryAcceptedMoveClearsTheResults) {
    TestProgram().app.ResultsValid = true;
    TestProgram().app.PageOffset = 3;
    test::PressKey(*grid, Qt::Key_Down);  // nothing changed
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(TestProgram().app.ResultsValid);
    EXPECT_EQ(TestProgram().app.PageOffset, 0);
}

// The row being left is the grid's own: another window's grid or a toggle
// command may have set the shared current row to anything (row 14 after the
// Area of profile 13 was clicked).
TEST_F(MainWindow, TheRowBeingLeftIsTheGridsOwnWhateverOtherWindowsSetTheSharedRow) {
    QTest::mouseClick(main->SpeedButtonProfile, Qt::LeftButton);
    ui::StringGrid& profiles = *static_cast<TFormProfiles*>(TheWindows().Profiles)->ProfileGrid;
    profiles.SetCurrentCell(2, 14);
    ASSERT_EQ(TestProgram().app.CurrentRow, 14);
    fake.dialogs.ClearRecord();
    test::ClickCell(*grid, 1, Elements);
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
    EXPECT_EQ(grid->Row(), Elements);

    // A count typed, then a window hidden by its button (which sets the
    // shared row to 2), then Enter: the count typed is taken in.
    grid->ShowEditor();
    test::TypeText(*grid, "7");
    QTest::mouseClick(main->SpeedButtonProfile, Qt::LeftButton);
    ASSERT_EQ(TestProgram().app.CurrentRow, 2);
    test::PressKey(*grid, Qt::Key_Return);
    EXPECT_EQ(TestProgram().problem.General.NN, 10);  // 7 raised to the least number of elements
    EXPECT_EQ(grid->Cell(1, Elements), "      10");
    EXPECT_EQ(TestProgram().problem.General.ProblemName, "New Problem");
    EXPECT_EQ(grid->Row(), Layers);
    grid->ShowEditor();
    test::TypeText(*grid, "7");
    QTest::mouseClick(main->SpeedButtonSoils, Qt::LeftButton);
    QTest::mouseClick(main->SpeedButtonSoils, Qt::LeftButton);
    test::PressKey(*grid, Qt::Key_Return);
    EXPECT_EQ(TestProgram().problem.General.NL, 5);  // at most NN / 2
    EXPECT_EQ(grid->Cell(1, Layers), "       5");
}

// Returning to the main window moves its cursor to the first row: a move of
// the program, which is no edit.
TEST_F(MainWindow, ActivationAfterComputeKeepsTheResults) {
    test::ClickCell(*grid, 1, Length);
    ClickCompute();
    ASSERT_EQ(grid->Row(), Length);
    Reactivate();
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(OutputCommandsEnabled());
}

// Every handler of every window runs guarded: an error shows a message and
// the program goes on.
TEST_F(MainWindow, AnErrorInAChildWindowsHandlerIsShownAndTheProgramGoesOn) {
    auto* anchors = static_cast<TFormAnchors*>(TheWindows().Anchors);
    anchors->SpeedButtonHelp->OnClick = [] { throw std::runtime_error("no help today"); };
    QTest::mouseClick(anchors->SpeedButtonHelp, Qt::LeftButton);
    EXPECT_EQ(fake.dialogs.LastMessage(), "no help today");
    ClickCompute();
    EXPECT_TRUE(TestProgram().app.ResultsValid);
}

TEST_F(MainWindow, EnterMovesDownAndWrapsFromTheProfileRowToTheFirst) {
    grid->SetCurrentCell(1, Length);
    test::PressKey(*grid, Qt::Key_Return);
    EXPECT_EQ(grid->Row(), Elements);
    grid->SetCurrentCell(1, ProfileRow);
    test::PressKey(*grid, Qt::Key_Return);
    EXPECT_EQ(grid->Row(), LicensedUser);
    EXPECT_TRUE(grid->EditorShown());
    // Enter leaves the cell: the entry is taken in.
    grid->SetCurrentCell(1, Steps);
    test::TypeText(*grid, "3");
    test::PressKey(*grid, Qt::Key_Return);
    EXPECT_EQ(TestProgram().problem.General.NT, 3);
}

TEST_F(MainWindow, AValueTypedButNotLeftIsTakenInByCompute) {
    grid->SetCurrentCell(1, Layers);
    grid->ShowEditor();
    test::TypeText(*grid, "6");
    ClickCompute();
    EXPECT_EQ(TestProgram().problem.General.NL, 6) << "what the screen shows is what is computed";
    EXPECT_DOUBLE_EQ(TestProgram().problem.General.Length, 6.0);
    EXPECT_TRUE(TestProgram().app.ResultsValid);
}

TEST_F(MainWindow, TablesAndGraphsAreEnabledByComputeAndDisabledByAnEdit) {
    ClickCompute();
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(OutputCommandsEnabled());
    Enter(ProblemName, "Changed");
    main->FormPaint();
    EXPECT_TRUE(OutputCommandsDisabled());
    EXPECT_FALSE(TestProgram().app.ResultsValid);
}

TEST_F(MainWindow, ComputeOfTheDefaultProblemWritesItsOutputWithoutRealWaitingOnAScriptedClock) {
    const auto start = std::chrono::steady_clock::now();
    ClickCompute();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(QFile::exists(folder.path() + "/New.1"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/New.2"));
    // Steps 0 and 1 each waited for the next second of the scripted clock,
    // which stands still but for the waits.
    EXPECT_EQ(fake.clock.PausedSeconds(), 2);
    EXPECT_LT(seconds, 0.9);
    EXPECT_EQ(main->Label2->Caption(), "Loading Step : 1");
    EXPECT_EQ(main->Label4->Caption(), "Writing Output in Datafile : New.1");
    EXPECT_FALSE(main->PanelProgress->Visible());
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
}

// The computation runs off the user-interface thread: the windows go on
// repainting (timers and posted events are handled) while it computes.
TEST_F(MainWindow, TheWindowsAreHandledWhileTheComputationRuns) {
    TestProgram().problem.General.NT = 3;
    int duringComputation = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (main->PanelProgress->Visible()) ++duringComputation;
    });
    timer.start(0);
    ClickCompute();
    timer.stop();
    EXPECT_GT(duringComputation, 0);
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    EXPECT_FALSE(main->PanelProgress->Visible());
    EXPECT_EQ(main->Label2->Caption(), "Loading Step : 3");
    EXPECT_TRUE(QFile::exists(folder.path() + "/New.3"));
}

// Compute works on a copy of the problem, so what the windows paint stays as
// it was while it runs; the anchor forces the engine stores as magnitudes
// come back, with the results of every step, once it has ended.
TEST_F(MainWindow, ComputeLeavesTheSharedProblemAloneWhileItRunsAndHandsBackTheAnchorForces) {
    ProblemData& problem = TestProgram().problem;
    problem.General.NT = 2;
    problem.Anchors[2][1].Fa = -50;  // an anchor force given with its sign
    bool changedWhileComputing = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (main->PanelProgress->Visible()) changedWhileComputing |= problem.Anchors[2][1].Fa != -50;
    });
    timer.start(0);
    ClickCompute();
    timer.stop();
    EXPECT_FALSE(changedWhileComputing);
    EXPECT_EQ(problem.Anchors[2][1].Fa, 50);
    EXPECT_EQ(problem.Anchors[1][1].Fa, 50);
    EXPECT_TRUE(TestProgram().kept.Has(2));
    EXPECT_EQ(TestProgram().outputs.outcome[2], StepOutput::Written);
}

TEST_F(MainWindow, ComputeHidesEveryWindowButTheManual) {
    main->SpeedButtonSoilsClick();
    main->SpeedButtonScreenOutputClick();
    main->SpeedButtonManualClick();
    main->SpeedButtonOptionsClick();
    ASSERT_TRUE(TheWindows().Soils->Visible());
    ClickCompute();
    const AppState& s = TestProgram().app;
    EXPECT_FALSE(s.SoilsShown || s.TablesShown || s.OptionsShown);
    EXPECT_FALSE(TheWindows().Soils->Visible());
    EXPECT_FALSE(TheWindows().Tables->Visible());
    EXPECT_FALSE(main->PanelOptions->Visible());
    EXPECT_TRUE(s.ManualShown);
    EXPECT_TRUE(TheWindows().Manual->Visible());
}

// The fault leaves the results valid and the output commands on, as they were;
// what is kept in memory is the faulted run's, so the summary and the pressure
// pages say why there are no results instead of showing the earlier run's.
TEST_F(MainWindow, AFloatingPointFaultIsReportedAndLeavesTheOutputCommandsAsTheyWere) {
    ClickCompute();
    ASSERT_TRUE(TestProgram().app.ResultsValid);
    // A stroke of zero gives the springs of layer 1 no finite stiffness.
    ProblemData& problem = TestProgram().problem;
    for (int step = 0; step <= MaxStep; ++step)
        for (Side side : {Side::Left, Side::Right}) problem.Value(side, step, 1, property::Dw) = 0.0;
    ClickCompute();
    EXPECT_EQ(fake.dialogs.LastMessage(), "Floating point division by zero");
    EXPECT_EQ(main->Label4->Caption(), "Writing Output in Datafile ")
        << "no file of the earlier run is named";
    EXPECT_FALSE(main->Label4->Visible());
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(OutputCommandsEnabled());
    EXPECT_FALSE(main->PanelProgress->Visible());
    EXPECT_FALSE(TestProgram().kept.summary.Completed());
    EXPECT_FALSE(TestProgram().kept.Has(TestProgram().problem.General.NT))
        << "no step of the earlier run is shown as if this run had computed it";
}

TEST_F(MainWindow, TheComputationsWarningsAreShownAndItGoesOnToItsEnd) {
    // Ten elements of 0.4 m on springs of a 0.01 mm stroke: the soil is so
    // stiff against the wall that no element is short enough for the beam
    // model, which the check of step 0 says before the steps go on.
    ProblemData& problem = TestProgram().problem;
    problem.General.NN = 10;
    for (int step = 0; step <= MaxStep; ++step)
        for (int j = 1; j <= MaxLayers; ++j)
            for (Side side : {Side::Left, Side::Right}) problem.Value(side, step, j, property::Dw) = 1e-5;
    ClickCompute();
    ASSERT_FALSE(fake.dialogs.Messages().empty());
    EXPECT_EQ(fake.dialogs.Messages()[0].text, ModelCheckMessage);
    EXPECT_EQ(fake.dialogs.Messages()[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_TRUE(QFile::exists(folder.path() + "/New.1"));
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(OutputCommandsEnabled());
}

TEST_F(MainWindow, AStepWithoutConvergenceIsReportedAndLeavesNoOutputThatLooksCurrent) {
    // Step 1 of this problem finds no equilibrium within 25 passes; step 2 does.
    const std::string source = QVR_SOURCE_DIR "/tests/engine/data/NoConvergence.qvr";
    fake.dialogs.QueueOpenFile(source);
    main->Open1->Click();
    ASSERT_EQ(TestProgram().problem.General.FileName, "NoConvergence.qvr");
    {
        QFile stale(folder.path() + "/NoConvergence.1");  // left by an earlier computation
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    fake.dialogs.ClearRecord();
    ClickCompute();
    ASSERT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.Messages()[0].text, NoConvergenceMessage);
    EXPECT_FALSE(QFile::exists(folder.path() + "/NoConvergence.1"));
    EXPECT_TRUE(QFile::exists(folder.path() + "/NoConvergence.2"));
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(OutputCommandsEnabled());
}

TEST_F(MainWindow, MinimumLengthShowsTheShortestWallThatStandsAndLeavesTheResults) {
    fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/Test3.qvr"));
    main->Open1->Click();
    ClickCompute();
    ASSERT_TRUE(TestProgram().app.ResultsValid);
    const ProblemData before = TestProgram().problem;
    fake.dialogs.ClearRecord();
    main->MinimumLength1->Click();
    ASSERT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.LastMessage().rfind("Minimum length of the wall: 6.885 m\n", 0), 0u)
        << fake.dialogs.LastMessage();
    EXPECT_TRUE(TestProgram().problem == before);
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    // The search wrote nothing: the folder holds the computation's files only.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Test3.1"});
}

TEST(MainWindowClock, ComputeOfTheDefaultProblemTakesAtLeastASecondOfTheRealClock) {
    QTemporaryDir folder;
    TestProgram().outputFolder = folder.path().toStdString();
    ui::ScriptedDialogs dialogs;
    ui::SystemClock clock;
    ui::RecordingPrinter printer;
    app::CreateWindows(ui::Services{dialogs, clock, printer}, TestProgram());
    const auto start = std::chrono::steady_clock::now();
    TheWindows().Main->SpeedButtonRunClick();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    app::DestroyWindows();
    TestProgram().outputFolder.clear();
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 2.5);  // steps 0 and 1: at most a second each, and a little computing
    EXPECT_TRUE(QFile::exists(folder.path() + "/New.1"));
}

TEST_F(MainWindow, AToggleCommandShowsAndHidesItsWindowAndTheCloseBoxClearsTheFlag) {
    ChildForm* soils = TheWindows().Soils;
    main->Soils1->Click();
    EXPECT_TRUE(TestProgram().app.SoilsShown);
    EXPECT_TRUE(soils->Visible());
    QTest::mouseClick(main->SpeedButtonSoils, Qt::LeftButton);
    EXPECT_FALSE(TestProgram().app.SoilsShown);
    EXPECT_FALSE(soils->Visible());
    main->SpeedButtonSoilsClick();
    soils->Close();
    EXPECT_FALSE(TestProgram().app.SoilsShown);
    EXPECT_FALSE(soils->Visible());
    main->SpeedButtonSoilsClick();
    EXPECT_TRUE(TestProgram().app.SoilsShown);
    EXPECT_TRUE(soils->Visible());
    // The manual window's close box as well.
    main->Manual1->Click();
    TheWindows().Manual->Close();
    EXPECT_FALSE(TestProgram().app.ManualShown);
    main->Manual1->Click();
    EXPECT_TRUE(TheWindows().Manual->Visible());
}

TEST_F(MainWindow, EachToggleCommandSetsTheCurrentCellAndStepWhetherShowingOrHiding) {
    struct Case {
        ui::SpeedButton* button;
        int col, row, step;  // -1: left as it was
    };
    // The layers window goes to step 0 only when it is being shown.
    const Case cases[] = {
        {main->SpeedButtonSoils, 1, 2, 0},          {main->SpeedButtonAnchors, 2, 2, -1},
        {main->SpeedButtonAxial, 1, 2, -1},         {main->SpeedButtonProfile, 1, 2, -1},
        {main->SpeedButtonScreenOutput, -1, -1, 1}, {main->SpeedButtonScreenGraphs, -1, -1, 1},
    };
    main->SpeedButtonScreenOutput->SetEnabled(true);
    main->SpeedButtonScreenGraphs->SetEnabled(true);
    AppState& s = TestProgram().app;
    for (const Case& c : cases) {
        const std::string name = c.button->toolTip().toStdString();
        for (const std::string phase : {"showing", "hiding"}) {
            s.CurrentCol = 7, s.CurrentRow = 7, s.CurrentStep = 5;
            c.button->click();
            EXPECT_EQ(s.CurrentCol, c.col < 0 ? 7 : c.col) << name << ' ' << phase;
            EXPECT_EQ(s.CurrentRow, c.row < 0 ? 7 : c.row) << name << ' ' << phase;
            const bool hidingLayers = c.step == 0 && phase == "hiding";
            const int step = c.step < 0 || hidingLayers ? 5 : c.step;
            EXPECT_EQ(s.CurrentStep, step) << name << ' ' << phase;
        }
    }
}

TEST_F(MainWindow, PrintComputesFirstWhenTheResultsAreNotValidAndNumbersThePagesOn) {
    for (ui::CheckBox* box : {main->CheckBoxLayers, main->CheckBoxAnchors, main->CheckBoxAxial,
                              main->CheckBoxCatalogue, main->CheckBoxSections, main->CheckBoxGraphs})
        box->SetChecked(false);
    main->CheckBoxGeneral->SetChecked(true);
    main->CheckBoxTables->SetChecked(true);
    ASSERT_FALSE(TestProgram().app.ResultsValid);
    fake.dialogs.QueuePrintSetup(true);
    main->Print1->Click();
    EXPECT_TRUE(TestProgram().app.ResultsValid);  // computed before the results were printed
    EXPECT_TRUE(QFile::exists(folder.path() + "/New.1"));
    EXPECT_EQ(fake.printer.Jobs(), 1);
    const int pages = static_cast<int>(fake.printer.Pages().size());
    EXPECT_GE(pages, 2);  // the general data and the table of step 1
    EXPECT_EQ(TestProgram().app.PageOffset, pages);
    EXPECT_FALSE(TestProgram().app.OptionsShown);
    EXPECT_FALSE(main->PanelOptions->Visible());
    // A cancelled print dialog prints nothing and leaves the numbering.
    fake.dialogs.QueuePrintSetup(false);
    main->SpeedButtonPrintClick();
    EXPECT_EQ(fake.printer.Jobs(), 1);
    EXPECT_EQ(TestProgram().app.PageOffset, pages);
}

// On paper, a step without convergence says so wherever its figures would
// stand, even with a file of that step left by an earlier computation; the
// Earth Pressures command shows its window once there are results.
TEST_F(MainWindow, PrintedResultsOfAStepWithoutConvergenceSayWhyAndTheEarthPressuresFollow) {
    EXPECT_TRUE(main->CheckBoxSummary->Checked());
    EXPECT_FALSE(main->CheckBoxMinLength->Checked());
    EXPECT_TRUE(main->CheckBoxPressures->Checked());
    EXPECT_FALSE(main->Pressures1->Enabled());
    fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/tests/engine/data/NoConvergence.qvr"));
    main->Open1->Click();
    {
        QFile stale(folder.path() + "/NoConvergence.1");
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    for (ui::CheckBox* box : {main->CheckBoxGeneral, main->CheckBoxLayers, main->CheckBoxAnchors,
                              main->CheckBoxAxial, main->CheckBoxCatalogue, main->CheckBoxSections})
        box->SetChecked(false);
    fake.dialogs.QueuePrintSetup(true);
    main->Print1->Click();
    int told = 0, stepTwo = 0;
    for (const ui::PrintedPage& page : fake.printer.Pages())
        for (const ui::CanvasCall& call : page.calls) {
            told += call.text == "No results of step 1: no convergence in 25 iterations";
            stepTwo += call.text == "Results after Step 2 :" || call.text == "Earth Pressures after Step 2 :";
        }
    EXPECT_EQ(told, 4);     // the summary's row, the table, the diagrams and the earth pressures
    EXPECT_EQ(stepTwo, 3);  // table, diagrams, earth pressures of the step that converged
    ASSERT_TRUE(main->Pressures1->Enabled());
    main->Pressures1->Click();
    EXPECT_TRUE(TheWindows().Pressures->Visible());
    main->Pressures1->Click();
    EXPECT_FALSE(TheWindows().Pressures->Visible());
}

TEST_F(MainWindow, PrintOptionsTwiceShowsAndHidesThePanel) {
    main->Options1->Click();
    EXPECT_TRUE(TestProgram().app.OptionsShown);
    EXPECT_TRUE(main->PanelOptions->Visible());
    EXPECT_TRUE(main->CheckBoxGeneral->Checked());
    EXPECT_FALSE(main->CheckBoxColors->Checked());
    main->SpeedButtonOptionsClick();
    EXPECT_FALSE(main->PanelOptions->Visible());
}

TEST_F(MainWindow, QuitEndsTheProgramWithoutAQuestion) {
    main->Quit2->Click();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(fake.dialogs.Messages().empty());
}

TEST_F(MainWindow, TheHelpCommandsShowTheirMessages) {
    main->Info1->Click();
    EXPECT_EQ(fake.dialogs.LastMessage(), IntroductionMessage());
    EXPECT_EQ(IntroductionMessage().rfind("QVR2000\n\n", 0), 0u);
    EXPECT_NE(IntroductionMessage().find(std::string(96, '-')), std::string::npos);
    QTest::mouseClick(main->ButtonGeneralHelp, Qt::LeftButton);
    EXPECT_EQ(fake.dialogs.LastMessage(), GeneralDataHelpMessage());
}

// --------------------------------------------------------------- placement

TEST(MainWindowPlacement, StartsAtNinetyPercentOfTheScreenButNeverBelow800By600) {
    const struct {
        int screenWidth, screenHeight;
        int left, top, width, height;
    } cases[] = {
        {1024, 768, 51, 38, 921, 691},
        {800, 600, 0, 0, 800, 600},
        {1280, 600, 64, 0, 1152, 600},
    };
    for (const auto& c : cases) {
        ui::ScopedFakeScreen screen(c.screenWidth, c.screenHeight);
        ui::ScriptedServices fake;
        app::CreateWindows(fake.services(), TestProgram());
        const TFormQVR& main = *TheWindows().Main;
        EXPECT_EQ(main.Left(), c.left) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(main.Top(), c.top) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(main.Width(), c.width) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(main.Height(), c.height) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(main.SpeedButtonHelp->Left(), c.width - 32);
        EXPECT_EQ(main.SpeedButtonManual->Left(), c.width - 57);
        app::DestroyWindows();
    }
}

TEST_F(MainWindow, ResizingKeepsAtLeast600By550AndTheRightButtonsAtTheEdge) {
    main->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(main->Width(), 600);
    EXPECT_EQ(main->Height(), 550);
    main->SetWidth(700);
    EXPECT_EQ(main->SpeedButtonQuit->Left(), 700 - 82);
    EXPECT_EQ(main->SpeedButtonHelp->Left(), 700 - 32);
    EXPECT_EQ(main->SpeedButtonManual->Left(), 700 - 57);
}

TEST_F(MainWindow, NewRestoresTheDefaultProblemAndThePlacement) {
    Enter(Layers, "6");
    main->SetBounds(5, 5, 700, 600);
    main->New1->Click();
    EXPECT_EQ(TestProgram().problem.General.NL, 4);
    EXPECT_EQ(grid->Cell(1, Layers), "       4");
    EXPECT_EQ(main->Width(), 921);
    EXPECT_EQ(main->Left(), 51);
}

TEST_F(MainWindow, NewHidesTheWindowsItsResetMarksHiddenButKeepsTheManual) {
    main->SpeedButtonScreenOutputClick();
    main->SpeedButtonManualClick();
    main->SpeedButtonOptionsClick();
    main->New1Click();
    EXPECT_FALSE(TheWindows().Tables->Visible());
    EXPECT_FALSE(main->PanelOptions->Visible());
    EXPECT_TRUE(TheWindows().Manual->Visible());
    // Each window's next toggle does what its flag says.
    main->SpeedButtonScreenOutputClick();
    EXPECT_TRUE(TheWindows().Tables->Visible());
    main->SpeedButtonManualClick();
    EXPECT_FALSE(TheWindows().Manual->Visible());
}

// ------------------------------------------------------------ Save and Open

TEST_F(MainWindow, SavingUnderTheReservedNameWritesNothingAndProposesAnotherName) {
    fake.dialogs.QueueSaveFile(Path("New.qvr"));
    main->Save1->Click();
    EXPECT_EQ(fake.dialogs.LastMessage(), "Filename 'New.qvr' reserved for initialization of new "
                                          "problems.\n\nPlease use a different name.\n\n");
    EXPECT_FALSE(QFile::exists(folder.path() + "/New.qvr"));
    const std::string name = TestProgram().problem.General.FileName.str();
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.substr(0, 4), "File");
    EXPECT_EQ(grid->Cell(1, FileName), name);
}

TEST_F(MainWindow, SaveWritesTheFileAndStartsTheNextDialogInItsFolder) {
    QDir(folder.path()).mkdir("projects");
    fake.dialogs.QueueSaveFile(Path("projects/Quay"));
    main->SpeedButtonSaveClick();
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
    EXPECT_TRUE(QFile::exists(folder.path() + "/projects/Quay.qvr"));
    EXPECT_EQ(TestProgram().problem.General.FileName, "Quay.qvr");
    EXPECT_EQ(grid->Cell(1, FileName), "Quay.qvr");
    EXPECT_EQ(main->SaveDialog1.initialFolder, Path("projects"));
    ASSERT_EQ(fake.dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(fake.dialogs.FileRequests()[0].request.filter, "QVR(*.qvr)|*.qvr");
    EXPECT_EQ(fake.dialogs.FileRequests()[0].request.fileName, "New.qvr");
}

// The output windows and the printout read the files of the File Name: a
// save under a new name writes the valid results again under the new names.
TEST_F(MainWindow, SaveAsAfterComputeWritesTheResultsUnderTheNewNames) {
    TestProgram().problem.General.NT = 2;
    ClickCompute();
    ASSERT_TRUE(TestProgram().app.ResultsValid);
    fake.dialogs.ClearRecord();
    fake.dialogs.QueueSaveFile(Path("Wall1.qvr"));
    main->SpeedButtonSaveClick();
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
    for (const char* step : {"1", "2"}) {
        QFile old(folder.path() + "/New." + step), renamed(folder.path() + "/Wall1." + step);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly) && renamed.open(QIODevice::ReadOnly)) << step;
        EXPECT_EQ(renamed.readAll(), old.readAll()) << step;
    }
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    main->SpeedButtonScreenGraphsClick();
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();

    // Without valid results nothing is written.
    Enter(ProblemName, "Changed");
    fake.dialogs.QueueSaveFile(Path("Wall2.qvr"));
    main->SpeedButtonSaveClick();
    EXPECT_TRUE(QFile::exists(folder.path() + "/Wall2.qvr"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/Wall2.1"));
}

TEST_F(MainWindow, AFailedOrCancelledSaveIsReportedAndKeepsTheName) {
    fake.dialogs.QueueSaveFile(Path("missing/folder/Quay.qvr"));
    main->SpeedButtonSaveClick();
    EXPECT_EQ(fake.dialogs.LastMessage().rfind("Datafile not saved", 0), 0u);
    EXPECT_EQ(fake.dialogs.Messages().size(), 1u) << "and nothing reports success";
    EXPECT_EQ(TestProgram().problem.General.FileName, "New.qvr");
    fake.dialogs.ClearRecord();
    main->SpeedButtonSaveClick();  // nothing queued: cancelled
    EXPECT_EQ(fake.dialogs.LastMessage(), "Datafile not saved");
}

TEST_F(MainWindow, OpenReadsAFileAndHidesTheWindows) {
    ProblemData saved = TestProgram().problem;
    saved.General.NL = 2;
    saved.General.ProblemName = Text("Opened");
    ASSERT_TRUE(WriteProblemFile(Path("Two.qvr"), saved).ok);
    ClickCompute();
    main->SpeedButtonScreenOutputClick();
    fake.dialogs.ClearRecord();
    fake.dialogs.QueueOpenFile(Path("Two.qvr"));
    main->Open1->Click();
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
    EXPECT_EQ(TestProgram().problem.General.NL, 2);
    EXPECT_EQ(grid->Cell(1, ProblemName), "Opened");
    EXPECT_FALSE(TheWindows().Tables->Visible());
    EXPECT_FALSE(TestProgram().app.ResultsValid);
    EXPECT_TRUE(OutputCommandsDisabled());
}

TEST_F(MainWindow, ARefusedOrCancelledOpenLeavesTheProblemAsItWas) {
    {
        std::ofstream garbage(Path("Bad.qvr"), std::ios::binary);
        garbage << "not a datafile\n";
    }
    Enter(ProblemName, "Kept");
    const ProblemData before = TestProgram().problem;
    fake.dialogs.QueueOpenFile(Path("Bad.qvr"));
    main->SpeedButtonOpenClick();
    EXPECT_EQ(fake.dialogs.LastMessage().rfind("Unable to load datafile", 0), 0u);
    EXPECT_TRUE(TestProgram().problem == before);
    EXPECT_EQ(grid->Cell(1, ProblemName), "Kept");

    ClickCompute();
    main->SpeedButtonScreenOutputClick();
    main->SpeedButtonOpenClick();  // cancelled
    EXPECT_EQ(fake.dialogs.LastMessage(), "Unable to load datafile");
    EXPECT_FALSE(TheWindows().Tables->Visible());
    EXPECT_TRUE(OutputCommandsDisabled());
}

// Closing the program, New and Open with unsaved edits ask first: Cancel
// keeps everything, Discard goes on, Save saves and then goes on. Without
// changes nothing is asked.
TEST_F(MainWindow, UnsavedChangesAreAskedAboutBeforeNewOpenQuitOrClose) {
    struct Command {
        const char* name;
        std::function<void(ui::ScriptedDialogs&)> queue;  // what the command's own dialogs answer
        std::function<void()> run;
        std::function<bool()> wentOn;
    };
    const std::string test3 = QVR_SOURCE_DIR "/examples/Test3.qvr";
    const Command commands[] = {
        {"New", [](ui::ScriptedDialogs&) {}, [&] { QTest::keyClick(main, Qt::Key_N, Qt::ControlModifier); },
         [] { return TestProgram().problem.General.ProblemName.view() != "Edited"; }},
        {"Open", [&](ui::ScriptedDialogs& d) { d.QueueOpenFile(test3); }, [&] { main->Open1->Click(); },
         [] { return TestProgram().problem.General.FileName.view() == "Test3.qvr"; }},
        {"Quit", [](ui::ScriptedDialogs&) {}, [&] { main->Quit2->Click(); }, [&] { return quits == 1; }},
        {"the close box", [](ui::ScriptedDialogs&) {}, [&] { main->close(); },
         [&] { return !main->isVisible(); }},
    };
    for (const Command& c : commands) {
        for (const ui::MessageAnswer answer :
             {ui::MessageAnswer::Cancel, ui::MessageAnswer::Discard, ui::MessageAnswer::Save}) {
            SCOPED_TRACE(testing::Message() << c.name << " " << static_cast<int>(answer));
            main->show();
            quits = 0;
            Enter(ProblemName, "Base");
            main->ForgetHistory();
            Enter(ProblemName, "Edited");
            ASSERT_TRUE(main->Modified());
            fake.dialogs.ClearRecord();
            fake.dialogs.QueueMessageAnswer(answer);
            const std::string saved = Path("Asked.qvr");
            std::remove(saved.c_str());
            if (answer == ui::MessageAnswer::Save) fake.dialogs.QueueSaveFile(saved);
            c.queue(fake.dialogs);
            c.run();
            test::ProcessEvents();
            ASSERT_FALSE(fake.dialogs.Messages().empty());
            EXPECT_EQ(fake.dialogs.Messages()[0].buttons, ui::MessageButtons::SaveDiscardCancel);
            EXPECT_NE(fake.dialogs.Messages()[0].text.find("not saved"), std::string::npos);
            EXPECT_EQ(c.wentOn(), answer != ui::MessageAnswer::Cancel);
            if (answer == ui::MessageAnswer::Cancel) {
                EXPECT_EQ(TestProgram().problem.General.ProblemName.view(), "Edited");
            }
            const auto read = std::make_unique<ProblemData>();
            EXPECT_EQ(ReadProblemFile(saved, *read).ok, answer == ui::MessageAnswer::Save);
            if (answer == ui::MessageAnswer::Save) {
                EXPECT_EQ(read->General.ProblemName.view(), "Edited");
            }
        }
    }
    // Nothing changed: nothing to ask.
    main->show();
    main->ForgetHistory();
    fake.dialogs.ClearRecord();
    main->New1Click();
    main->Quit2->Click();
    EXPECT_TRUE(fake.dialogs.Messages().empty()) << fake.dialogs.LastMessage();
}

// Every edit of the problem, in any window, is undone and redone with its
// whole effect by Ctrl+Z and Ctrl+Y, an entry still being typed included;
// Open and New start a new history.
TEST_F(MainWindow, UndoAndRedoEveryEditFromAnyWindowUntilOpenOrNew) {
    const auto start = std::make_unique<ProblemData>(TestProgram().problem);
    EXPECT_FALSE(main->Undo1->Enabled());
    Enter(Layers, "6");
    ASSERT_EQ(TestProgram().problem.General.NL, 6);
    const auto six = std::make_unique<ProblemData>(TestProgram().problem);
    EXPECT_TRUE(main->Undo1->Enabled());

    // In the Layers window: Wd of layer 2, then Ctrl+Z and Ctrl+Y there.
    QTest::mouseClick(main->SpeedButtonSoils, Qt::LeftButton);
    test::ProcessEvents();
    auto& soils = *TheWindows().Soils->findChild<ui::StringGrid*>();
    constexpr int WdCol = 3;
    test::ClickCell(soils, WdCol, 3);
    QTest::keyClick(test::KeyTarget(soils), Qt::Key_A, Qt::ControlModifier);
    test::TypeText(soils, "19.5");
    test::PressKey(soils, Qt::Key_Return);
    test::ProcessEvents();
    ASSERT_EQ(TestProgram().problem.Value(Side::Left, 0, 2, property::Wd), 19.5);
    const auto wd = std::make_unique<ProblemData>(TestProgram().problem);

    QTest::keyClick(test::KeyTarget(soils), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(TestProgram().problem == *six);
    EXPECT_EQ(soils.Cell(WdCol, 3), Fixed(six->Value(Side::Left, 0, 2, property::Wd), 10, 3))
        << "the window shows the problem as it now is";
    QTest::keyClick(test::KeyTarget(soils), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(TestProgram().problem == *wd);

    // An entry typed and not left is taken in, and is the edit undone.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    grid->SetFocus();
    grid->SetCurrentCell(1, ProblemName);
    grid->ShowEditor();
    test::TypeText(*grid, "Typed");
    QTest::keyClick(test::KeyTarget(*grid), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(TestProgram().problem == *wd) << TestProgram().problem.General.ProblemName.view();
    QTest::keyClick(test::KeyTarget(*grid), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(TestProgram().problem.General.ProblemName.view(), "Typed");

    for (int k = 0; k < 3; ++k) QTest::keyClick(test::KeyTarget(*grid), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(TestProgram().problem == *start);
    EXPECT_EQ(grid->Cell(1, Layers), Int(start->General.NL, 8));
    EXPECT_EQ(soils.RowCount(), 2 + start->General.NL) << "the Layers window follows";
    EXPECT_FALSE(TestProgram().app.ResultsValid);
    EXPECT_FALSE(main->Undo1->Enabled());

    // Open starts afresh: nothing to undo.
    fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/Test3.qvr"));
    main->Open1->Click();
    EXPECT_FALSE(main->Undo1->Enabled());
    EXPECT_FALSE(main->Redo1->Enabled());
    const auto opened = std::make_unique<ProblemData>(TestProgram().problem);
    main->Undo1Click();
    EXPECT_TRUE(TestProgram().problem == *opened);
    EXPECT_FALSE(main->Modified());
}

// The keys every desktop program has, and an Alt accelerator on every item
// of the menu bar, no letter used twice.
TEST_F(MainWindow, EveryCommandHasItsKeyAndEveryMenuItemAnAccelerator) {
    const std::pair<ui::MenuItem*, const char*> keys[] = {
        {main->New1, "Ctrl+N"},  {main->Open1, "Ctrl+O"}, {main->Save1, "Ctrl+S"}, {main->Print1, "Ctrl+P"},
        {main->Quit2, "Ctrl+Q"}, {main->Undo1, "Ctrl+Z"}, {main->Redo1, "Ctrl+Y"}, {main->Manual1, "F1"},
    };
    for (const auto& [item, key] : keys) EXPECT_EQ(item->Shortcut(), key) << item->Caption();
    std::set<QChar> letters;
    for (const QAction* action : main->Menu().Bar()->actions()) {
        const QString text = action->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        ASSERT_GE(amp, 0) << text.toStdString() << " has no accelerator";
        EXPECT_TRUE(letters.insert(text.at(amp + 1).toLower()).second) << text.toStdString();
        if (action->menu() == nullptr) continue;
        for (const QAction* inner : action->menu()->actions())
            if (!inner->isSeparator()) {
                EXPECT_GE(inner->text().indexOf(QLatin1Char('&')), 0) << inner->text().toStdString();
            }
    }

    // F1 from the main window shows the manual; the keys work from a tool window too.
    QTest::keyClick(main, Qt::Key_F1);
    EXPECT_TRUE(TheWindows().Manual->Visible());
    QTest::mouseClick(main->SpeedButtonSoils, Qt::LeftButton);
    test::ProcessEvents();
    auto& soils = *TheWindows().Soils->findChild<ui::StringGrid*>();
    fake.dialogs.QueueSaveFile(Path("Keys.qvr"));
    QTest::keyClick(test::KeyTarget(soils), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("Keys.qvr"))));
    QTest::keyClick(test::KeyTarget(soils), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

// The folder last used is kept in the settings file and taken up at the
// next start (New repeats the start-up); the tests keep no settings otherwise.
TEST_F(MainWindow, TheFolderLastUsedIsRememberedForTheNextStart) {
    ui::UseSettingsFile(Path("settings.ini"));
    fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/Test3.qvr"));
    main->Open1->Click();
    const std::string examples = QVR_SOURCE_DIR "/examples";
    EXPECT_EQ(ui::Remembered("files/folder"), examples);
    main->New1Click();
    EXPECT_EQ(main->OpenDialog1.initialFolder, examples);
    EXPECT_EQ(main->SaveDialog1.initialFolder, examples);
    ui::UseSettingsFile("");
}

// Looking is no edit: a file opened and every window shown, activated and
// closed again leaves nothing to save and nothing to undo.
TEST_F(MainWindow, OpeningAFileAndLookingAtEveryWindowIsNoChange) {
    for (const char* name : {"Ex1", "Ex2", "Ex3", "Ex4", "Test1", "Test2", "Test3", "Test4"}) {
        SCOPED_TRACE(name);
        fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/") + name + ".qvr");
        main->Open1->Click();
        ASSERT_FALSE(main->Modified());
        for (ui::SpeedButton* TFormQVR::*button :
             {&TFormQVR::SpeedButtonSoils, &TFormQVR::SpeedButtonAnchors, &TFormQVR::SpeedButtonAxial,
              &TFormQVR::SpeedButtonProfile, &TFormQVR::SpeedButtonSections}) {
            QTest::mouseClick(main->*button, Qt::LeftButton);
            test::ProcessEvents();
            EXPECT_FALSE(main->Modified()) << "shown";
            main->activateWindow();
            test::ProcessEvents();
            EXPECT_FALSE(main->Modified()) << "main activated";
            QTest::mouseClick(main->*button, Qt::LeftButton);
            EXPECT_FALSE(main->Modified()) << "hidden";
        }
        main->Verification1->Click();
        test::ProcessEvents();
        main->VerificationWindow()->Hide();
        EXPECT_FALSE(main->Modified());
        EXPECT_FALSE(main->Undo1->Enabled());
    }
}

}  // namespace
}  // namespace qvr::win
