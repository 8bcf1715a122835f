// The printed results: tables with a line per node and the diagrams with
// their extremes, read from output datafiles written by the test.
#include "print_fixture.h"

#include "model/numbers.h"
#include "print/results_print.h"
#include "results/graph_scales.h"

#include <algorithm>

namespace qvr::print::test {
namespace {

class ResultsPrintTest : public PrintTest {
protected:
    // Nodes 0..NN 0.04 m apart (the default wall of 4 m in 100 elements), a
    // displacement w(i) and shear forces that make f = 2 kN/m² everywhere.
    ResultsStore Step(double (*w)(int)) {
        ResultsStore r;
        for (int i = 0; i <= problem->General.NN; ++i) {
            r.z[i] = 0.04 * i;
            r.w[i] = w(i);
            r.M[i] = 0.5 * i;
            r.QMinus[i] = r.QPlus[i] = 0.08 * i;
        }
        return r;
    }
    std::vector<std::string> AllTexts() const {
        std::vector<std::string> texts;
        for (const ui::PrintedPage& page : LastJob())
            for (const std::string& t : Texts(page)) texts.push_back(t);
        return texts;
    }
    int returned = 0;
};

TEST_F(ResultsPrintTest, ALongTableContinuesItsNodeLinesBelowTheNextFrameWithoutHeadings) {
    ResultsStore r = Step([](int i) { return -0.001 * i; });
    r.QPlus[50] += 7.5;  // a point force of 7.5 kN/m at node 50
    WriteStep(r, 1);
    PrintContext context = Context();
    BeginJob();
    returned = PrintResultsTable(context, 0, 1);
    EndJob();
    const std::vector<ui::PrintedPage> pages = LastJob();
    ASSERT_EQ(pages.size(), 2u);
    const int th = TitleHeight();
    const int xi = PW / 20 + TextWidth("99999");
    std::vector<std::vector<const ui::CanvasCall*>> nodes(2);
    for (int p = 0; p < 2; ++p)
        for (const ui::CanvasCall& call : pages[p].calls)
            if (call.op == ui::CanvasOp::TextOut && call.points[0].x == xi) nodes[p].push_back(&call);
    ASSERT_FALSE(nodes[1].empty());
    EXPECT_EQ(nodes[0][0]->text, "i");  // the heading, on the first page only
    EXPECT_EQ(nodes[0].size() - 1 + nodes[1].size(), 101u);
    EXPECT_EQ(nodes[1][0]->text, Int(static_cast<int>(nodes[0].size()) - 1, 3));
    EXPECT_EQ(nodes[1][0]->points[0].y, 5 * th);
    EXPECT_EQ(nodes[1].back()->text, "100");
    EXPECT_EQ(FindText(pages[1], "  z"), nullptr);
    EXPECT_EQ(FindText(pages[1], "Results after Step 1 :"), nullptr);
    EXPECT_EQ(returned, nodes[1].back()->points[0].y + 2 * th);
    // The line of node 50 on page 1: z, w, M, Q-, Q+, F = Q+ - Q-, f.
    const auto at = std::find_if(pages[0].calls.begin(), pages[0].calls.end(),
                                 [](const ui::CanvasCall& c) { return c.text == " 50"; });
    ASSERT_NE(at, pages[0].calls.end());
    std::vector<std::string> line;
    for (auto it = at; it != at + 8; ++it) line.push_back(it->text);
    EXPECT_EQ(line,
              (std::vector<std::string>{" 50", "       2.000", "   -0.050000", "   25.000000", "    4.000000",
                                        "   11.500000", "    7.500000", "    2.000000"}));
    EXPECT_TRUE(fake.dialogs.Messages().empty());
}

TEST_F(ResultsPrintTest, AMissingOutputDatafileIsReportedAndTheStoreIsPrinted) {
    results->w[3] = 0.125;
    PrintContext context = Context();
    BeginJob();
    PrintResultsTable(context, 0, 1);
    EndJob();
    EXPECT_EQ(fake.dialogs.LastMessage(), UnableToReadMessage);
    EXPECT_NE(FindText(LastJob()[0], "    0.125000"), nullptr);
}

TEST(PrintedExtreme, IsTheValueOfTheGreaterMagnitudeWithItsSign) {
    const struct {
        std::vector<double> values;
        double extreme;
    } cases[] = {{{0.004, -0.006}, -0.006}, {{-0.004, 0.006}, 0.006},
                 {{0.005, -0.005}, 0.005},  {{1, 2, 3}, 3},
                 {{-1, -3, -2}, -3},        {{}, 0}};
    for (const auto& c : cases) {
        Extreme e;
        for (const double v : c.values) e.Add(v);
        EXPECT_EQ(e.Value(), c.extreme) << ::testing::PrintToString(c.values);
    }
}

TEST_F(ResultsPrintTest, TheDiagramsOfAStepShowTheirExtremesAndAxes) {
    WriteStep(Step([](int i) { return i == 30 ? 0.004 : i == 70 ? -0.006 : 0.0; }), 1);
    PrintContext context = Context();
    GraphScales scales;
    scales.pxW = 900 / 0.006;
    scales.pz = 2739 / 4.0;
    scales.tickW = scales.tickM = scales.tickQ = scales.tickF = 1;
    scales.maxW = scales.maxM = scales.maxQ = scales.maxF = 1;
    BeginJob();
    returned = PrintResultsGraphs(context, scales, 0, 1);
    EndJob();
    const ui::PrintedPage page = LastJob()[0];
    const std::vector<std::string> texts = Texts(page);
    const auto maxima = std::find(texts.begin(), texts.end(), "Maxima :");
    ASSERT_NE(maxima, texts.end());
    EXPECT_EQ(std::vector<std::string>(maxima + 1, maxima + 5),
              (std::vector<std::string>{"   -0.006000 m", "   50.000000 kNm/m", "    8.000000 kN/m",
                                        "   -2.000000 kN/m²"}));  // the diagram shows -f
    const int th = TitleHeight();
    const int y0 = FindText(page, "Results after Step 1 :")->points[0].y + 3 * th;
    const int yb = y0 + 2739;
    const int p = static_cast<int>(0.9 * PW), u = PW / 20;
    for (const int x : {p / 8 + u, 3 * p / 8 + u, 5 * p / 8 + u, 7 * p / 8 + u}) {
        const auto axis = std::find_if(page.calls.begin(), page.calls.end(), [&](const ui::CanvasCall& c) {
            return c.op == ui::CanvasOp::LineTo && c.points[0] == ui::Point{x, y0} &&
                   c.points[1] == ui::Point{x, yb};
        });
        ASSERT_NE(axis, page.calls.end()) << x;
        EXPECT_EQ(axis->pen.width, 6);
    }
    EXPECT_EQ(FindText(page, "Maxima :")->points[0].y, yb + th);
    EXPECT_EQ(returned, yb + 3 * th);
}

TEST_F(ResultsPrintTest, CurvesAreRedWhereTheWallMovesLeftOnlyWithColours) {
    WriteStep(Step([](int i) { return i < 50 ? -0.002 : 0.001; }), 1);
    GraphScales scales;
    scales.pxW = 900 / 0.002;
    scales.pz = 600;
    for (const bool colors : {false, true}) {
        PrintContext context = Context(colors);
        BeginJob();
        PrintResultsGraphs(context, scales, 0, 1);
        EndJob();
        const int xw = static_cast<int>(0.9 * PW) / 8 + PW / 20;
        std::vector<ui::Color> hatch;  // the hatch lines of w: from its axis along a node's depth
        for (const ui::CanvasCall& call : Lines(LastJob()[0]))
            if (call.points[0].x == xw && call.points[0].y == call.points[1].y && call.points[1].x != xw)
                hatch.push_back(call.pen.color);
        ASSERT_EQ(hatch.size(), 101u);  // nodes 0..100
        const auto count = [&](ui::Color c) { return std::count(hatch.begin(), hatch.end(), c); };
        if (colors) {
            EXPECT_EQ(count(ui::clRed), 50);
            EXPECT_EQ(count(ui::clBlue), 51);
        } else {
            EXPECT_EQ(count(ui::clBlack), 101);
        }
    }
}

TEST_F(ResultsPrintTest, AJobPrintsAllTablesThenAllDiagramsToTheSameScales) {
    problem->General.NT = 2;
    state.ResultsValid = true;
    WriteStep(Step([](int i) { return i == 10 ? 0.0123 : 0.0; }), 1);
    WriteStep(Step([](int i) { return i == 10 ? -0.001 : 0.0; }), 2);
    PrintJobOptions both = Only(&PrintJobOptions::tables);
    both.graphs = true;
    Print(both);
    std::vector<std::string> titles, wLabels;
    for (const std::string& t : AllTexts()) {
        if (t.starts_with("Results after Step")) titles.push_back(t);
        if (t == "0.010" || t == "-0.010") wLabels.push_back(t);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Results after Step 1 :", "Results after Step 2 :",
                                                "Results after Step 1 :", "Results after Step 2 :"}));
    // The largest |w| of both steps, 0.0123 m, sets the grid step 0.01 m of both diagrams.
    EXPECT_EQ(wLabels, (std::vector<std::string>{"0.010", "-0.010", "0.010", "-0.010"}));
    EXPECT_EQ(unexpectedComputations, 0);
    EXPECT_TRUE(fake.dialogs.Messages().empty());
}

}  // namespace
}  // namespace qvr::print::test
