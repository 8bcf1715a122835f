// The output graphs window: the diagrams of one step drawn to the scales of
// all steps, and the reading of the output datafiles behind them.
#include "windows/graphs_window.h"

#include "platform/recording_canvas.h"
#include "platform/services.h"
#include "tests/platform/gui_test_support.h"
#include "tests/windows/output_window_fixture.h"
#include "tests/windows/step_picking.h"
#include "tests/windows/test_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qvr::win {
namespace {

using ui::CanvasCall;
using ui::CanvasOp;

class GraphsWindow : public test::OutputWindowFixture {
protected:
    void SetUp() override {
        OutputWindowFixture::SetUp();
        TestProgram().problem.General.NN = 10;
        graphs = CreateWindow<TFormGraphs>();
    }
    // A client area of 400 x 300: u = 50, top = 300 div 15 + 30 = 50, bottom 280.
    void UseSmallWindow() {
        graphs->SetClientWidth(400);
        graphs->SetClientHeight(300);
        ASSERT_EQ(graphs->ClientWidth(), 400);
        ASSERT_EQ(graphs->ClientHeight(), 300);
    }
    std::vector<CanvasCall> Draw() {
        canvas.Clear();
        graphs->DrawGraphs(canvas);
        return canvas.Calls();
    }
    // x of the vertical lines from top to bottom that lie within [from, to).
    std::set<int> VerticalLines(int from, int to, int top, int bottom) {
        std::set<int> xs;
        for (const CanvasCall& c : Draw())
            if (c.op == CanvasOp::LineTo && c.points[0].x == c.points[1].x && c.points[0].y == top &&
                c.points[1].y == bottom && c.points[0].x >= from && c.points[0].x < to)
                xs.insert(c.points[0].x);
        return xs;
    }

    TFormGraphs* graphs = nullptr;
};

TEST_F(GraphsWindow, FourAxesStandAtOddEighthsOfTheWidthBetweenTopAndBottom) {
    UseSmallWindow();
    auto r = test::WallResults(10, 6.5);
    WriteStep(1, *r);
    TestProgram().app.CurrentStep = 1;
    graphs->FormPaint();
    const std::vector<CanvasCall> calls = Draw();
    for (const int x : {50, 150, 250, 350})
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const CanvasCall& c) {
            return c.op == CanvasOp::LineTo && c.points[0] == ui::Point{x, 50} &&
                   c.points[1] == ui::Point{x, 280};
        })) << x;
    // A wall of 6.5 m: horizontal lines at 1..6 m, at the top and at 6.5 m,
    // and its length at the foot of the depth axis.
    std::set<int> rows;
    for (const CanvasCall& c : calls)
        if (c.op == CanvasOp::LineTo && c.points[0].y == c.points[1].y && c.points[0].x < 50 &&
            c.points[1].x > 50)
            rows.insert(c.points[0].y);
    const double sz = 230 / 6.5;
    std::set<int> expected{50, static_cast<int>(50 + 6.5 * sz)};
    for (int j = 1; j <= 6; ++j) expected.insert(static_cast<int>(50 + j * sz));
    EXPECT_EQ(rows, expected);
    EXPECT_NE(canvas.FindText("6.500 m"), nullptr);
    for (const char* name : {"w", "M", "Q", "-f"}) EXPECT_NE(canvas.FindText(name), nullptr) << name;
    EXPECT_EQ(canvas.FindText("M")->points[0], (ui::Point{147, 37}));
}

TEST_F(GraphsWindow, GridStepIsThePowerOfTenBelowTheEnlargedLargestValue) {
    UseSmallWindow();
    // Step 1 holds the largest |w| (to the left) and step 2 the largest |M|.
    auto one = test::WallResults(10, 5.0);
    one->w[4] = -0.0123;
    one->M[3] = 40;
    auto two = test::WallResults(10, 5.0);
    two->w[4] = 0.004;
    two->M[5] = 87;
    TestProgram().problem.General.NT = 2;
    WriteStep(1, *one);
    WriteStep(2, *two);
    TestProgram().app.CurrentStep = 2;
    graphs->FormPaint();

    const GraphScales& g = graphs->Scales();
    EXPECT_DOUBLE_EQ(g.maxW, 0.0123 * 1.1);
    EXPECT_DOUBLE_EQ(g.tickW, 0.01);
    EXPECT_DOUBLE_EQ(g.tickM, 10);
    // w: 0.01 m is 32.5 pixels (40 pixels for 0.0123 m); one line a side,
    // so the half lines too.
    EXPECT_EQ(VerticalLines(0, 100, 50, 280), (std::set<int>{17, 33, 50, 66, 82}));
    EXPECT_NE(canvas.FindText("0.010"), nullptr);
    EXPECT_NE(canvas.FindText("-0.010"), nullptr);
    // M: lines every 10 kNm/m up to 90 (95.7 is the enlarged largest value).
    const std::set<int> moment = VerticalLines(100, 200, 50, 280);
    EXPECT_EQ(moment.size(), 1u + 2 * 9);
    EXPECT_EQ(*moment.rbegin(), 150 + static_cast<int>(9 * 10 * 40 / 87.0));
    EXPECT_NE(canvas.FindText("90.0"), nullptr);
    EXPECT_NE(canvas.FindText("-90.0"), nullptr);
}

TEST_F(GraphsWindow, EveryStepIsDrawnToTheScalesOfAllSteps) {
    TestProgram().problem.General.NT = 3;
    for (int s = 1; s <= 3; ++s) {
        auto r = test::WallResults(10, 5.0);
        r->w[10] = 0.001 * s;
        WriteStep(s, *r);
    }
    TestProgram().app.CurrentStep = 1;
    graphs->FormPaint();
    const GraphScales first = graphs->Scales();
    EXPECT_EQ(graphs->ShownStep(), 1);
    TestProgram().app.CurrentStep = 3;
    graphs->FormPaint();
    EXPECT_DOUBLE_EQ(first.xW, graphs->Scales().xW);
    EXPECT_DOUBLE_EQ(first.maxW, 0.003 * 1.1);
    // Step 1's foot lies a third of the way to step 3's.
    const int u = graphs->ClientWidth() / 8;
    TestProgram().app.CurrentStep = 1;
    graphs->FormPaint();
    bool found = false;
    for (const CanvasCall& c : Draw())
        if (c.op == CanvasOp::LineTo && c.pen.color == ui::clBlue && c.points[0].x == u &&
            c.points[1].x == u + static_cast<int>(first.xW * 0.001))
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(GraphsWindow, HatchingIsBlueForPositiveAndRedForNegativeValuesAndMirroredForSoilPressure) {
    UseSmallWindow();
    auto r = test::WallResults(10, 5.0);
    r->w[2] = 0.01, r->w[3] = -0.01;
    // A soil load of +2 kN/m2 on element 0-1 (towards the right).
    r->QMinus[1] = 1.0, r->QPlus[1] = 1.0;
    WriteStep(1, *r);
    TestProgram().app.CurrentStep = 1;
    graphs->FormPaint();
    const std::vector<CanvasCall> calls = Draw();
    const auto hatchAt = [&](int x0, int y) -> const CanvasCall* {
        for (const CanvasCall& c : calls)
            if (c.op == CanvasOp::LineTo && c.points[0] == ui::Point{x0, y} && c.points[1].y == y &&
                c.points[1].x != x0 && c.pen.color != ui::clBlack)
                return &c;
        return nullptr;
    };
    const int y1 = 50 + 23, y2 = 50 + 46, y3 = 50 + 69;  // nodes 1..3 at 0.5 m steps, 46 px a metre
    ASSERT_NE(hatchAt(50, y2), nullptr);
    EXPECT_EQ(hatchAt(50, y2)->pen.color, ui::clBlue);
    EXPECT_EQ(hatchAt(50, y2)->points[1].x, 90);
    ASSERT_NE(hatchAt(50, y3), nullptr);
    EXPECT_EQ(hatchAt(50, y3)->pen.color, ui::clRed);
    const CanvasCall* f = hatchAt(350, y1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pen.color, ui::clRed);
    EXPECT_EQ(f->points[1].x, 310);  // +f drawn to the left of the axis
}

TEST_F(GraphsWindow, OneRefreshReportsFailedReadsOnceAndARepaintReadsNothing) {
    TestProgram().problem.General.NT = 3;
    auto r = test::WallResults(10, 5.0);
    r->w[5] = 0.002;
    WriteStep(1, *r);
    TestProgram().app.CurrentStep = 2;  // steps 2 and 3 missing: three failed reads
    graphs->FormPaint();
    ASSERT_EQ(fake.dialogs.Messages().size(), 1u);
    EXPECT_EQ(fake.dialogs.LastMessage(), "Unable to read datafile.\n");
    EXPECT_DOUBLE_EQ(graphs->Scales().maxW, 0.002 * 1.1);  // from the step that was read
    graphs->Repaint();
    (void)Draw();
    EXPECT_EQ(fake.dialogs.Messages().size(), 1u);
}

// A step whose output datafile cannot be read is drawn without curves: the
// store still holds another step, which must not pass for this one.
TEST_F(GraphsWindow, AStepThatCannotBeReadHasNoCurves) {
    TestProgram().problem.General.NT = 2;
    auto r = test::WallResults(10, 5.0);
    r->w[5] = 0.002;
    r->M[5] = 30.0;
    WriteStep(1, *r);
    // A curve is a chain of lines; the axes and grid lines are single ones.
    const auto chained = [](const std::vector<CanvasCall>& calls) {
        for (std::size_t k = 1; k < calls.size(); ++k)
            if (calls[k].op == CanvasOp::LineTo && calls[k - 1].op == CanvasOp::LineTo) return true;
        return false;
    };
    TestProgram().app.CurrentStep = 1;
    graphs->FormPaint();
    EXPECT_TRUE(chained(Draw()));
    TestProgram().app.CurrentStep = 2;  // no file
    fake.dialogs.ClearRecord();
    graphs->FormPaint();
    EXPECT_EQ(fake.dialogs.Messages().size(), 1u);
    const std::vector<CanvasCall> calls = Draw();
    EXPECT_FALSE(chained(calls));
    // Axes and grids of zeros would pass for a step of zeros: none, and the
    // window says what the tables window says.
    EXPECT_NE(canvas.FindText("No results of step 2: its output datafile could not be read"), nullptr);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const CanvasCall& c) { return c.op == CanvasOp::LineTo; }),
              0);
}

// The outer grid values are centred on their lines, but never cut by the
// window's edges nor touching them: the left w label keeps its minus sign
// and a space's width of white before it.
TEST_F(GraphsWindow, EveryAxisLabelFitsInsideTheWindow) {
    for (const bool small : {true, false}) {
        if (small) UseSmallWindow();
        for (const double w : {0.0123, 0.02, 0.0019, 0.35}) {
            auto r = test::WallResults(10, 5.0);
            r->w[5] = -w;
            r->M[5] = 100 * w;
            WriteStep(1, *r);
            TestProgram().app.CurrentStep = 1;
            graphs->FormPaint();
            for (const CanvasCall& c : Draw()) {
                if (c.op != CanvasOp::TextOut) continue;
                canvas.font = c.font;
                const int margin = canvas.TextWidth(" ");
                EXPECT_GE(c.points[0].x, margin) << c.text << " for w " << w;
                EXPECT_LE(c.points[0].x + canvas.TextWidth(c.text), graphs->ClientWidth() - margin)
                    << c.text << " for w " << w;
            }
        }
    }
}

TEST_F(GraphsWindow, AllResultsZeroGiveTheSmallestGridAndAStepZeroShowsStepOne) {
    WriteStep(1, *test::WallResults(10, 5.0));
    TestProgram().app.CurrentStep = 0;
    graphs->FormPaint();
    EXPECT_TRUE(fake.dialogs.Messages().empty());
    EXPECT_EQ(graphs->ShownStep(), 1);
    EXPECT_EQ(graphs->ComboBoxStep->Text(), " 1");
    EXPECT_EQ(TestProgram().app.CurrentStep, 0);
    EXPECT_DOUBLE_EQ(graphs->Scales().tickW, 0.000001);
    (void)Draw();
    EXPECT_NE(canvas.FindText("0.000"), nullptr);
    EXPECT_NE(canvas.FindText("0.0"), nullptr);
}

TEST_F(GraphsWindow, StepChangeRefreshesTheOthersInItsOrder) {
    TestProgram().problem.General.NT = 2;
    WriteStep(1, *test::WallResults(10, 5.0));
    WriteStep(2, *test::WallResults(10, 5.0));
    std::string log;
    test::RefreshProbe soils("soils", log), anchors("anchors", log), tables("tables", log),
        sections("sections", log);
    WindowSet& w = TheWindows();
    w.Soils = &soils, w.Anchors = &anchors, w.Tables = &tables, w.Sections = &sections;
    AppState& s = TestProgram().app;
    s.SoilsShown = s.AnchorsShown = s.TablesShown = s.SectionsShown = true;
    test::ChooseStep(*graphs, "9");
    EXPECT_EQ(s.CurrentStep, 2);
    EXPECT_EQ(log, "soils step 2; anchors step 2; tables step 2; sections step 2; ");
    EXPECT_EQ(graphs->ShownStep(), 2);
}

TEST_F(GraphsWindow, ResizingKeepsTheMaximaAndRescalesWithoutReading) {
    auto r = test::WallResults(10, 5.0);
    r->w[5] = 0.002;
    WriteStep(1, *r);
    TestProgram().app.CurrentStep = 1;
    ASSERT_TRUE(test::ShowAndWait(*graphs));  // a hidden window gets its resize when shown
    graphs->FormPaint();
    RemoveStep(1);
    graphs->SetClientWidth(500);
    test::ProcessEvents();
    EXPECT_DOUBLE_EQ(graphs->Scales().xW, 50 / 0.002);
    EXPECT_TRUE(fake.dialogs.Messages().empty());
    graphs->SetClientWidth(100);  // not below 400
    EXPECT_EQ(graphs->Width(), 400);
}

TEST_F(GraphsWindow, HelpAndCloseBox) {
    graphs->SpeedButtonHelpClick();
    EXPECT_EQ(fake.dialogs.LastMessage(), GraphsHelpText);
    TestProgram().app.GraphsShown = true;
    graphs->Show();
    graphs->Close();
    EXPECT_FALSE(TestProgram().app.GraphsShown);
}

}  // namespace
}  // namespace qvr::win
