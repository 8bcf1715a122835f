// The sensitivity window: opened from the main menu, it runs the study of the problem off the user-interface
// thread, draws and prints the tornado chart, and leaves the problem, the results and the output files alone.
#include "windows/sensitivity_window.h"

#include "manual/manual_window.h"
#include "model/edits.h"

#include "platform/recording_canvas.h"
#include "platform/screen.h"
#include "tests/platform/gui_test_support.h"
#include "tests/windows/program_windows.h"
#include "tests/windows/test_program.h"
#include "windows/main_window.h"
#include "windows/window_set.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <system_error>

namespace qvr::win {
namespace {

// Long enough for a study of 39 analyses on a loaded machine.
constexpr int StudyTimeoutMs = 20000;

class SensitivityWindow : public test::ProgramWindowsTest {
protected:
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/Test3.qvr"));
        main->Open1->Click();
        QTest::mouseClick(main->SpeedButtonRun, Qt::LeftButton);
        ASSERT_TRUE(TestProgram().app.ResultsValid);
        fake.dialogs.ClearRecord();
    }
    // Every file of the working folder with its bytes.
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> files;
        for (QDirIterator it(folder.path(), QDir::Files); it.hasNext();) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) files[file.fileName()] = file.readAll();
        }
        return files;
    }
    bool WaitForTheStudy(TFormSensitivity& window) {
        return QTest::qWaitFor([&] { return !window.Running(); }, StudyTimeoutMs);
    }
};

TEST_F(SensitivityWindow, RunsFromTheMenuDrawsAndPrintsTheChartAndTouchesNothingElse) {
    const ProblemData problem = TestProgram().problem;
    const auto kept = std::make_unique<ComputationResults>(TestProgram().kept);
    const auto files = Files();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(main->Sensitivity1->Caption(), "Sensiti&vity");

    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    ASSERT_TRUE(WaitForTheStudy(*window));
    ASSERT_TRUE(window->HasResult());
    EXPECT_EQ(window->ProgressBarStudy->Position(), window->ProgressBarStudy->Max());
    EXPECT_EQ(window->ProgressBarStudy->Max(), 43);  // the base case and 21 parameters at -R and +R
    EXPECT_EQ(window->LabelStatus->Caption(), "21 parameters at -10 % and +10 %");
    EXPECT_TRUE(window->ButtonPrint->Enabled());
    EXPECT_FALSE(window->ButtonCancel->Enabled());

    ui::RecordingCanvas canvas;
    window->DrawOn(canvas);
    EXPECT_NE(canvas.FindText("Kp:3 = 3"), nullptr);
    EXPECT_NE(canvas.FindText("does not stand"), nullptr);

    // The figure is chosen in the window: the chart of the anchor force
    // is drawn and printed.
    ASSERT_EQ(window->ComboBoxFigure->ItemCount(), 3);  // |M|, |w|, F1
    EXPECT_EQ(window->ComboBoxFigure->Text(), "|M|");
    window->ComboBoxFigure->SetItemIndex(2);
    window->ComboBoxFigure->OnChange();
    EXPECT_EQ(window->ChartFigure().kind, study::ResponseKind::AnchorForce);
    canvas.Clear();
    window->DrawOn(canvas);
    const std::vector<std::string> texts = canvas.Texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.rfind("base case: F1 = 40.1", 0) == 0; }),
              texts.end());
    EXPECT_FALSE(window->SetChartFigure("L min"));  // not searched in this study

    fake.dialogs.QueuePrintSetup(true);
    window->ButtonPrintClick();
    EXPECT_EQ(fake.dialogs.PrintJobs(), std::vector<std::string>{"Test3-sensitivity"});
    ASSERT_EQ(fake.printer.Pages().size(), 1u);
    bool printedName = false, printedFigure = false;
    for (const ui::CanvasCall& call : fake.printer.Pages()[0].calls) {
        printedName |= call.text == "Kp:3 = 3";
        printedFigure |= call.text.rfind("base case: F1", 0) == 0;
    }
    EXPECT_TRUE(printedName);
    EXPECT_TRUE(printedFigure);
    EXPECT_TRUE(fake.dialogs.Messages().empty());

    EXPECT_TRUE(TestProgram().problem == problem);
    EXPECT_TRUE(TestProgram().app.ResultsValid);
    for (int step = 0; step <= problem.General.NT; ++step) {
        EXPECT_EQ(TestProgram().kept.Has(step), kept->Has(step)) << step;
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        EXPECT_TRUE(std::memcmp(&TestProgram().kept.Step(step), &kept->Step(step), sizeof(StepResults)) == 0)
            << step;
    }
    EXPECT_EQ(Files(), files);
}

TEST_F(SensitivityWindow, AFailedPrinterIsReportedAndAStudyRunsAgainOnTheProblemAsItIsThen) {
    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_TRUE(WaitForTheStudy(*window));
    fake.printer.FailNextBeginDoc();
    fake.dialogs.QueuePrintSetup(true);
    window->ButtonPrintClick();
    ASSERT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.LastMessage(), "The printer could not be started.");

    // A second study, cancelled at once or finished: either way it ends, and
    // closing the window while one runs waits for it.
    TestProgram().problem.General.ProblemName = Text("changed");
    main->Sensitivity1->Click();
    EXPECT_EQ(main->SensitivityWindow(), window);
    window->ButtonCancelClick();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    const std::string status = window->LabelStatus->Caption();
    EXPECT_TRUE(status == "Cancelled" || status == "21 parameters at -10 % and +10 %") << status;
    EXPECT_EQ(window->HasResult(), status != "Cancelled");
    if (window->HasResult()) {
        ui::RecordingCanvas canvas;
        window->DrawOn(canvas);
        EXPECT_NE(canvas.FindText("Sensitivity of changed: |M| at -10 % and +10 %"), nullptr);
    }
    main->Sensitivity1->Click();
    window->Close();
    EXPECT_FALSE(window->Running());
}

TEST_F(SensitivityWindow, TakesItsRangeShiftsAndMinimumLengthAndShowsTheTableBesideTheChart) {
    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_TRUE(WaitForTheStudy(*window));
    window->ComboBoxRange->SetText("0.2");
    window->ComboBoxShifts->SetText("Zw:right=0.5");
    window->CheckBoxMinLength->SetChecked(true);
    window->ButtonRunClick();
    EXPECT_EQ(window->ProgressBarStudy->Max(), 45);  // the base case and 22 rows at -R and +R
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    ASSERT_TRUE(window->HasResult());
    const study::SensitivityResult& result = window->Result();
    EXPECT_EQ(result.range, 0.2);
    EXPECT_TRUE(result.minimumLength);
    ASSERT_EQ(result.rows.size(), 22u);
    EXPECT_EQ(window->LabelStatus->Caption(), "22 parameters at -20 % and +20 %");
    const ui::StringGrid& grid = *window->GridTable;
    ASSERT_EQ(grid.RowCount(), 23);
    ASSERT_EQ(grid.ColCount(), 3 + 2 * 4);  // |M|, |w|, F1, L min
    EXPECT_EQ(grid.Cell(0, 0), "parameter");
    EXPECT_EQ(grid.Cell(9, 0), "L min -");
    bool shifted = false;
    for (int y = 1; y < grid.RowCount(); ++y) {
        const study::SensitivityRow& row = result.rows[static_cast<std::size_t>(y - 1)];
        EXPECT_EQ(grid.Cell(0, y), study::ParameterName(row.parameter));
        EXPECT_EQ(grid.Cell(3, y), study::Cell(result, row.low, result.responses[0]));
        shifted |= grid.Cell(0, y) == "Zw:right";
    }
    EXPECT_TRUE(shifted);
    EXPECT_TRUE(fake.dialogs.Messages().empty());

    // What cannot be read is refused with a message, and no study starts.
    struct Bad {
        const char* range;
        const char* shifts;
        const char* message;
    };
    const Bad bad[] = {
        {"1.5", "", "The range is a fraction between 0 and 1, such as 0.1."},
        {"0,1", "", "The range is a fraction between 0 and 1, such as 0.1."},
        {"0.1", "Kp=0.5", "A shift is PARAM=D"},
        {"0.1", "Zw:right:4=0.5", "Zw:right:4: the problem has only the loading steps 0..1"},
    };
    for (const Bad& b : bad) {
        fake.dialogs.ClearRecord();
        window->ComboBoxRange->SetText(b.range);
        window->ComboBoxShifts->SetText(b.shifts);
        window->ButtonRunClick();
        EXPECT_FALSE(window->Running()) << b.range << " " << b.shifts;
        EXPECT_EQ(window->LabelStatus->Caption(), "Not started");
        ASSERT_EQ(fake.dialogs.Messages().size(), 1u) << b.range << " " << b.shifts;
        EXPECT_EQ(fake.dialogs.LastMessage().rfind(b.message, 0), 0u) << fake.dialogs.LastMessage();
    }
}

TEST_F(SensitivityWindow, PrintsOnlyThroughThePrintDialogWhichProposesTheProblemsAndTheJobsName) {
    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    fake.dialogs.QueuePrintSetup(false);
    window->ButtonPrintClick();
    EXPECT_EQ(fake.dialogs.PrintSetups(), 1);
    EXPECT_TRUE(fake.printer.Pages().empty()) << "cancelled in the dialog: nothing printed";
    EXPECT_TRUE(fake.dialogs.Messages().empty());

    // The main window's job and the manual's each propose their own name,
    // never the one before.
    fake.dialogs.QueuePrintSetup(false);
    main->SpeedButtonPrintClick();
    fake.dialogs.QueuePrintSetup(false);
    static_cast<manual::TFormManual*>(TheWindows().Manual)->SpeedButtonPrintClick();
    EXPECT_EQ(fake.dialogs.PrintJobs(),
              (std::vector<std::string>{"Test3-sensitivity", "Test3", "QVR2000-manual"}));
}

TEST_F(SensitivityWindow, AStudyWhoseThreadFailsIsReportedInTheMainWindowAndTheProgramGoesOn) {
    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    window->Study = [](const ProblemData&, const study::SensitivityOptions&,
                       study::Progress*) -> study::SensitivityResult {
        throw std::system_error(EAGAIN, std::generic_category(), "pthread_create has failed");
    };
    window->Start(TestProgram().problem);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->LabelStatus->Caption() == "Failed"; }, StudyTimeoutMs));
    ASSERT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.Messages()[0].kind, ui::MessageKind::Error);
    EXPECT_NE(fake.dialogs.LastMessage().find("pthread_create has failed"), std::string::npos);
    EXPECT_FALSE(window->ButtonCancel->Enabled());
    EXPECT_FALSE(window->ButtonPrint->Enabled());

    window->Study = study::RunSensitivity;
    window->Start(TestProgram().problem);
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    EXPECT_TRUE(window->HasResult());
    EXPECT_EQ(window->LabelStatus->Caption(), "21 parameters at -10 % and +10 %");
}

// The window studies the program's problem as it is now: Run reads it
// afresh after an edit in another window, Open studies the new file, and the
// print proposes the name the problem has now. Nothing of an old study
// stays beside an empty chart.
TEST_F(SensitivityWindow, FollowsTheProblemAndLeavesNoOldTableBesideAnEmptyChart) {
    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    const auto baseOf = [&](const char* name) {
        for (const study::SensitivityRow& row : window->Result().rows)
            if (study::ParameterName(row.parameter) == name) return row.baseValue;
        return -1.0;
    };
    const double wd = baseOf("Wd:3");
    ASSERT_GT(wd, 0);

    // Wd of layer 3 edited through the layers' rules, as the Layers window does.
    ASSERT_TRUE(EditLayerProperty(TestProgram().problem, Side::Left, 0, 3, property::Wd, wd + 1).stored);
    main->ProblemMayHaveChanged();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    EXPECT_EQ(baseOf("Wd:3"), wd + 1) << "a shown window studies the edited problem";
    window->ButtonRunClick();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    EXPECT_EQ(baseOf("Wd:3"), wd + 1) << "Run reads the problem afresh";

    // Saved under another name: the print proposes it.
    fake.dialogs.QueueSaveFile(folder.filePath("Renamed.qvr").toStdString());
    main->SpeedButtonSaveClick();
    fake.dialogs.QueuePrintSetup(false);
    window->ButtonPrintClick();
    EXPECT_EQ(fake.dialogs.PrintJobs().back(), "Renamed-sensitivity");

    // A refused range and a cancelled study leave no table of the old one.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "refused range");
        ASSERT_GT(window->GridTable->RowCount(), 1);
        window->ComboBoxRange->SetText(cancel ? "0.1" : "1.5");
        window->ButtonRunClick();
        if (cancel) window->ButtonCancelClick();
        ASSERT_TRUE(WaitForTheStudy(*window));
        test::ProcessEvents();
        if (window->HasResult()) continue;  // it ended before the cancel came
        EXPECT_EQ(window->GridTable->RowCount(), 1);
        EXPECT_EQ(window->GridTable->Cell(0, 0), "");
        window->ComboBoxRange->SetText("0.1");
        window->ButtonRunClick();
        ASSERT_TRUE(WaitForTheStudy(*window));
        test::ProcessEvents();
    }

    // Another file opened: studied at once.
    fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/Test1.qvr"));
    main->Open1->Click();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    ui::RecordingCanvas canvas;
    window->DrawOn(canvas);
    EXPECT_NE(canvas.FindText(std::string("Sensitivity of ") +
                              TestProgram().problem.General.ProblemName.str() + ": |M| at -10 % and +10 %"),
              nullptr);
}

TEST_F(SensitivityWindow, PicturedForTheDocumentation) {
    const QString dir = qEnvironmentVariable("QVR_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "QVR_SCREENSHOT_DIR is not set";
    fake.dialogs.QueueOpenFile(std::string(QVR_SOURCE_DIR "/examples/Ex2.qvr"));
    main->Open1->Click();
    main->Sensitivity1->Click();
    TFormSensitivity* window = main->SensitivityWindow();
    ASSERT_TRUE(WaitForTheStudy(*window));
    test::ProcessEvents();
    ASSERT_TRUE(window->grab().save(QDir(dir).filePath("sensitivity-window.png")));
}

}  // namespace
}  // namespace qvr::win
