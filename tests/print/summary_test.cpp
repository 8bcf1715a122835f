// The summary page, the earth pressures and the steps without results, on a
// recording printer, from the results of the computation kept in memory.
#include "print_fixture.h"

#include "engine/computation_results.h"
#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "model/numbers.h"
#include "platform/recording_canvas.h"
#include "print/label_row.h"
#include "print/pressure_diagram.h"
#include "print/summary_report.h"
#include "results/output_datafile.h"
#include "results/step_overview.h"
#include "tests/support/tolerances.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace qvr::test {
namespace {

namespace tolerance = test::tolerance;

class SummaryTest : public PrintTest {
protected:
    void Open(const char* name) {
        ASSERT_TRUE(ReadProblemFile(std::string(QVR_SOURCE_DIR "/examples/") + name, *problem).ok);
    }
    // The job as the main window runs it: Compute writes the output datafiles
    // and keeps every step in memory.
    PrintJobResult PrintKept(const PrintJobOptions& options) {
        fake.dialogs.QueuePrintSetup(true);
        const ComputeCallback compute = [this] {
            OutputWriteObserver quiet;
            OutputDatafileWriter writer(*problem, quiet, Folder());
            ObserverList observers{&writer, kept.get()};
            kept->summary = RunComputation(*problem, *engine, observers);
            if (kept->summary.Completed()) state.ResultsValid = true;
        };
        return RunPrintJob(*problem, state, options, fake.services(), compute, {}, kept.get(), nullptr,
                           Folder());
    }
    std::vector<std::string> AllTexts() const {
        std::vector<std::string> texts;
        for (const ui::PrintedPage& page : LastJob())
            for (const std::string& t : Texts(page)) texts.push_back(t);
        return texts;
    }
    // The texts of the summary's row of a step, from its step number on.
    std::vector<std::string> Row(int step, long count = RowTexts) const {
        const std::vector<std::string> texts = AllTexts();
        // The step number followed by the convergence: passes share the format.
        auto at = texts.begin();
        while (at != texts.end() &&
               !(*at == Int(step, 3) && at + 1 != texts.end() && (at[1] == "yes" || at[1] == "no")))
            ++at;
        if (at == texts.end()) return {};
        return std::vector<std::string>(at, std::min(at + count, texts.end()));
    }
    std::unique_ptr<ComputationResults> kept = std::make_unique<ComputationResults>();
    // Step, Conv., Passes, three times a magnitude, its sign and its depth,
    // the excavation, its side, the share, the factor and the anchor forces.
    static constexpr long RowTexts = 17;
    static constexpr int Magnitude_M = 6, Side = 13, Share = 14, Factor = 15, Anchors = 16;
};

// Test 3 (free earth support at 6.901 m): the anchor carries 40.14 kN/m and
// the passive side in front of the wall is plastic all the way down; the same
// wall 8 m long needs only part of its passive resistance.
TEST_F(SummaryTest, TestThreeMobilisesAllItsPassiveResistanceAtItsShortestLengthOnly) {
    Open("Test3.qvr");
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::summary)).outcome, PrintJobOutcome::Printed);
    const std::vector<std::string> shortest = Row(1);
    ASSERT_EQ(shortest.size(), 17u);
    EXPECT_EQ(shortest[1], "yes");
    EXPECT_EQ(shortest[Anchors], "40.14 at 1.000");
    EXPECT_EQ(shortest[Side], "L");  // the excavation is on the left
    const double atShortest = std::stod(shortest[Share]);
    EXPECT_GT(atShortest, 99.0);
    // Available over mobilised: about 1 in limit equilibrium.
    constexpr double AboutOne = 0.01;
    EXPECT_NEAR(std::stod(shortest[Factor]), 1.0, AboutOne);

    problem->Geometry.Z[problem->General.NL] = 8.0;
    UpdateLength(*problem);
    state.ResultsValid = false;
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::summary)).outcome, PrintJobOutcome::Printed);
    const std::vector<std::string> longer = Row(1);
    ASSERT_EQ(longer.size(), 17u);
    const double atEight = std::stod(longer[Share]);
    EXPECT_LT(atEight, atShortest - 10);
    EXPECT_GT(std::stod(longer[Factor]), 1.1);
    std::cout << "Test 3 passive resistance mobilised: " << shortest[Share] << " % at 6.901 m, "
              << longer[Share] << " % at 8 m; anchor " << shortest[Anchors] << ", " << longer[Anchors]
              << "\n";
}

// A step that found no equilibrium: every report of results says so instead
// of printing the figures of the output datafile an earlier computation left.
TEST_F(SummaryTest, AStepWithoutResultsSaysWhyWhereverItsFiguresWouldBe) {
    Open("Test3.qvr");
    fake.dialogs.QueuePrintSetup(true);
    // The computation writes the file of step 1, then, as after a later
    // computation whose step 1 did not converge, the keeper holds no results.
    const ComputeCallback compute = [this] {
        OutputWriteObserver quiet;
        OutputDatafileWriter writer(*problem, quiet, Folder());
        ObserverList observers{&writer};
        const ComputationSummary summary = RunComputation(*problem, *engine, observers);
        kept->StepStarted(0);  // a new computation forgets the kept steps
        kept->summary = summary;
        kept->summary.steps[1].converged = false;
        kept->summary.steps[1].passes = IterationLimit;
        state.ResultsValid = true;
    };
    PrintJobOptions options = Only(&PrintJobOptions::tables);
    options.graphs = options.summary = options.pressures = true;
    ASSERT_EQ(
        RunPrintJob(*problem, state, options, fake.services(), compute, {}, kept.get(), nullptr, Folder())
            .outcome,
        PrintJobOutcome::Printed);
    ASSERT_TRUE(fs::exists(folder.path() / "Test3.1"));
    const std::vector<std::string> texts = AllTexts();
    const std::string line = "No results of step 1: no convergence in 25 iterations";
    // The summary row, the table, the diagrams and the earth pressures.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 4);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Results after Step 1 :"), 0);
    ASSERT_GE(Row(1).size(), 4u);
    EXPECT_EQ(Row(1)[1], "no");
    EXPECT_EQ(Row(1)[3], line);
}

TEST_F(SummaryTest, TheSummaryHasARowAStepTheEnvelopeAndOnRequestTheMinimumLength) {
    Open("Ex2.qvr");
    PrintJobOptions options = Only(&PrintJobOptions::summary);
    options.minLength = true;
    ASSERT_EQ(PrintKept(options).outcome, PrintJobOutcome::Printed);
    const std::vector<std::string> texts = AllTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(SummaryTitle)), texts.end());
    // With the shortest wall comes the factor on Kp, before the anchors.
    for (int step = 1; step <= problem->General.NT; ++step) EXPECT_EQ(Row(step, 18).size(), 18u) << step;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Envelope of all Steps :"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Minimum Length :"), texts.end());
    // The magnitudes are unsigned, their signs stand beside them.
    EXPECT_EQ(Row(4)[Magnitude_M + 1], "-");
    EXPECT_GT(std::stod(Row(4)[Magnitude_M]), 0);
    // Each step is measured below its own excavation: 2 m in step 1, 6 m in step 4.
    EXPECT_EQ(Row(1)[Side - 1], "  2.000");
    EXPECT_EQ(Row(4)[Side - 1], "  6.000");
    // The envelope's smallest M is step 4's (-116 kNm/m), its largest step 1's +33.4 at 4.8 m.
    const std::string smallest =
        Concat("smallest -", Fixed(std::stod(Row(4)[Magnitude_M]), 1, 2), " at 4.700 m");
    EXPECT_NE(std::find(texts.begin(), texts.end(), smallest), texts.end()) << smallest;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "largest 33.41 at 4.800 m"), texts.end());
    // No figure prints as a negative zero (step 2's anchor carries -1.5e-12 kN/m).
    for (const std::string& t : texts) EXPECT_EQ(t.find("-0.00 "), std::string::npos) << t;
    EXPECT_EQ(Row(2, 18)[Anchors + 1], "0.00 at 1.000");
    // Step 4 stops standing with Kp divided by 3.07, though the ratio of
    // resultants is 2.78: Ex2 with every Kp of its datafile divided by 3.06
    // (rounded to three decimals, raised to Ka) computes all four steps, by
    // 3.08 it fails in step 4. The earlier steps, excavated less, stand more.
    constexpr double BetweenStandsAndFails = 0.01;  // between the 3.06 that stands and the 3.08 that fails
    constexpr double PrintedRatio = 0.005;          // 2.78 as printed, to two decimals
    EXPECT_NEAR(std::stod(Row(4, 18)[Anchors]), 3.07, BetweenStandsAndFails);
    EXPECT_NEAR(std::stod(Row(4, 18)[Anchors - 1]), 2.78, PrintedRatio);
    for (int step = 1; step < 4; ++step) EXPECT_GT(std::stod(Row(step, 18)[Anchors]), 3.07) << step;
}

// Ex2 at 7 m: step 4 bends the wall to -49.6 kNm/m, step 1 to +24.8; the
// envelope keeps both, where the value of the largest magnitude jumped
// between them from node to node.
TEST_F(SummaryTest, TheEnvelopeOfTheSecondExampleAtSevenMetresHoldsBothBounds) {
    Open("Ex2.qvr");
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::summary)).outcome, PrintJobOutcome::Printed);
    auto envelope = std::make_unique<Envelope>();
    ASSERT_TRUE(BuildEnvelope(*kept, problem->General.NT, problem->General.NN, *envelope));
    const int node = static_cast<int>(std::find_if(envelope->z, envelope->z + problem->General.NN + 1,
                                                   [](double z) { return std::abs(z - 7.0) < 1e-6; }) -
                                      envelope->z);
    ASSERT_LE(node, problem->General.NN);
    constexpr double Printed = 0.05;  // kNm/m: the figures as the issue quotes them, to a tenth
    EXPECT_NEAR(envelope->MMin[node], -49.6, Printed);
    EXPECT_NEAR(envelope->MMax[node], 24.8, Printed);
    std::cout << "Ex2 envelope of M at 7 m: " << Fixed(envelope->MMin[node], 1, 2) << " / "
              << Fixed(envelope->MMax[node], 1, 2) << " kNm/m\n";
    // Its value scales (M reaches 116 kNm/m: lines every 10, the outer ones
    // at 100 each way), the depth of every layer boundary, the final
    // excavation and the anchor.
    const std::vector<std::string> texts = AllTexts();
    for (const char* expected : {"-100", "100", "0", "1.000 m", "2.000 m", "4.000 m", "6.000 m", "12.000 m",
                                 "excavation", "anchor 1"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

// A wall that does not stand (Test 3 cut to 6.5 m: a floating-point fault in
// step 1) prints why on the summary and in place of every results section.
TEST_F(SummaryTest, AWallThatDoesNotStandSaysWhyOnTheSummaryAndInPlaceOfEachResultsSection) {
    Open("Test3.qvr");
    problem->Geometry.Z[problem->General.NL] = 6.5;
    UpdateLength(*problem);
    PrintJobOptions options = Only(&PrintJobOptions::summary);
    options.tables = options.graphs = options.pressures = true;
    const PrintJobResult job = PrintKept(options);
    ASSERT_EQ(job.outcome, PrintJobOutcome::Printed);
    EXPECT_FALSE(job.resultsPrinted);
    const std::vector<std::string> texts = AllTexts();
    const std::string line = "No results: Floating point division by zero in loading step 1";
    EXPECT_EQ(std::count(texts.begin(), texts.end(), line), 4);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(SummaryTitle)), texts.end());
}

TEST_F(SummaryTest, EarthPressuresDrawEveryStepWithItsPlasticZonesShaded) {
    Open("Ex2.qvr");
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::pressures)).outcome, PrintJobOutcome::Printed);
    int titles = 0, shaded = 0;
    for (const ui::PrintedPage& page : LastJob())
        for (const ui::CanvasCall& call : page.calls) {
            titles +=
                call.op == ui::CanvasOp::TextOut && call.text.starts_with("Earth Pressures after Step ");
            shaded += call.op == ui::CanvasOp::FillRect && call.brush.color != ui::clWhite;
        }
    EXPECT_EQ(titles, problem->General.NT);
    EXPECT_GT(shaded, 0);
}

// Ex2 after step 4, checked as by hand: the net pressure of every element is
// the load the beam carries there (the resultant soil pressure f of its
// lower node), and its resultant is the anchor's force, acting at the anchor
// (the only other force on the wall, so the moments balance about it).
TEST_F(SummaryTest, TheNetPressureOfTheSecondExampleBalancesTheAnchor) {
    Open("Ex2.qvr");
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::pressures)).outcome, PrintJobOutcome::Printed);
    const StepResults& r = kept->Step(4);
    constexpr double LoadTolerance = 1e-6;  // kPa: the same sums in another order
    for (int e = 0; e < r.NN; ++e) EXPECT_NEAR(NetPressure(*problem, r, e), r.f[e + 1], LoadTolerance) << e;
    const NetResultant resultant = FindNetResultant(*problem, r);
    const double anchor = kept->summary.steps[4].anchorForce[1];
    EXPECT_NEAR(resultant.force, -anchor, tolerance::LargeTwoRoutes);
    ASSERT_TRUE(resultant.hasDepth);
    EXPECT_NEAR(resultant.depth, problem->Geometry.Z[1], tolerance::LargeTwoRoutes);
    // On paper: the depth of every layer boundary, the resultant, the foot's values.
    const std::vector<std::string> texts = AllTexts();
    for (const std::string& expected :
         {std::string("0.000 m"), std::string("1.000 m"), std::string("6.000 m"), std::string("12.000 m"),
          Concat("resultant ", Fixed(-anchor, 1, 2), " kN/m at 1.000 m")})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    const int nn = r.NN;
    // The foot's passive limit at the foot itself, not at its last element's mid-point.
    (void)nn;
    const std::string footPassive =
        Concat("p ", Fixed(ValuesAtDepth(*problem, r, Side::Right, problem->Geometry.Z[5], true).p, 1, 1));
    EXPECT_NE(std::find(texts.begin(), texts.end(), footPassive), texts.end()) << footPassive;
}

// Ex2 after step 4, on both sides of the boundaries at 1, 6 and 12 m, as by
// hand: sigma'v from the unit weights above (17 kN/m3 in layer 1, 18 dry and
// 20 wet below, water at 7 m; the left side dug to 6 m), a = Ka sigma'v,
// p = Kp sigma'v, u = 10 (z - 7); layer 1 has Ka 0.333, Kp 3.0, the others
// 0.283 and 3.54. The right side rests on its active limit above 6 m.
TEST_F(SummaryTest, BoundaryValuesOfTheSecondExampleAreTheHandCalculationOnBothSides) {
    Open("Ex2.qvr");
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::pressures)).outcome, PrintJobOutcome::Printed);
    const StepResults& r = kept->Step(4);
    struct Case {
        qvr::Side side;
        double z;
        bool above;
        double a, p, u;
        bool activeM;  // the mobilised stress is the active limit there
    };
    const Case cases[] = {
        {Side::Right, 1.0, true, 0.333 * 17, 3.0 * 17, 0, true},
        {Side::Right, 1.0, false, 0.283 * 17, 3.54 * 17, 0, true},
        {Side::Right, 6.0, true, 0.283 * 107, 3.54 * 107, 0, true},
        {Side::Right, 6.0, false, 0.283 * 107, 3.54 * 107, 0, true},
        {Side::Right, 12.0, true, 0.283 * 175, 3.54 * 175, 50, false},
        {Side::Left, 6.0, true, 0, 0, 0, false},
        {Side::Left, 6.0, false, 0, 0, 0, false},
        {Side::Left, 12.0, true, 0.283 * 68, 3.54 * 68, 50, false},
    };
    constexpr double Tolerance = 1e-6;  // kPa
    for (const Case& c : cases) {
        const CurveValues v = ValuesAtDepth(*problem, r, c.side, c.z, c.above);
        const std::string where =
            Concat(SideCaption(c.side), " ", Fixed(c.z, 1, 3), c.above ? " above" : " below");
        EXPECT_NEAR(v.a, c.a, Tolerance) << where;
        EXPECT_NEAR(v.p, c.p, Tolerance) << where;
        EXPECT_NEAR(v.u, c.u, Tolerance) << where;
        if (c.activeM) {
            EXPECT_NEAR(v.m, c.a, Tolerance) << where;
        }
        EXPECT_GE(v.m, v.a - Tolerance) << where;
        EXPECT_LE(v.m, v.p + Tolerance) << where;
    }
    // The mobilised stress at the foot lies between the limits, on the
    // element's elastic branch: beyond the last element's own stress, the
    // wall moving further into the right side there.
    const CurveValues foot = ValuesAtDepth(*problem, r, Side::Right, 12.0, true);
    EXPECT_GT(foot.m, r.Sides[Index(Side::Right)].Stress[r.NN - 1]);
    // On paper both sides of the 1 m boundary, and the foot's limits.
    const std::vector<std::string> texts = AllTexts();
    for (const char* expected : {"m=a 5.7", "m=a 4.8", "p 51.0", "p 60.2", "p 619.5", "p 240.7", "u 50.0"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

// The largest problem the program holds: 20 layers of 0.6 m (Ka and Kp
// alternating, so each boundary has values on both sides), 1000 elements,
// 20 steps digging one layer a step to 6 m with anchors set on the way.
std::unique_ptr<ProblemData> LargestProblem(const ProblemData& from) {
    auto p = std::make_unique<ProblemData>(from);
    p->General.NL = MaxLayers;
    p->General.NT = MaxStep;
    p->General.NN = MaxElements;
    for (int j = 0; j <= MaxLayers; ++j) p->Geometry.Z[j] = 0.6 * j;
    for (int s = 0; s <= MaxStep; ++s)
        for (const Side side : {Side::Left, Side::Right})
            for (int j = 1; j <= MaxLayers; ++j) {
                double(&v)[PropertyCount] = p->Layers[Index(side)][s][j];
                const bool odd = j % 2 == 1;
                const double soil[PropertyCount] = {
                    18, 20, 7, 0, 0, 0, odd ? 0.333 : 0.283, odd ? 3.0 : 3.54, odd ? 0.5 : 0.455, 0.025};
                std::copy(std::begin(soil), std::end(soil), std::begin(v));
                if (side == Side::Left && j <= std::min(s, 10)) {
                    v[property::Wd] = 0;
                    ApplyExcavationRule(v);
                }
            }
    for (int s = 0; s <= MaxStep; ++s)
        for (int k = 0; k <= MaxPoint; ++k) {
            const bool anchored = (k == 2 && s >= 3) || (k == 5 && s >= 6) || (k == 8 && s >= 9);
            p->Anchors[s][k] = anchored ? AnchorEntry{0, 250, -0.015} : AnchorEntry{0, 0, 1};
        }
    return p;
}

// No text on a page of the results overlaps another (the summary with its
// envelope, the diagrams of every step, the earth pressures: the values of
// the curves, the depths, the level marks, the scales and the legends), on a
// problem of four layers and two anchors and on the largest one.
TEST_F(SummaryTest, NoTextOnTheResultsPagesOverlapsAnother) {
    Open("Ex4.qvr");
    const std::unique_ptr<ProblemData> largest = LargestProblem(*problem);
    for (const bool big : {false, true}) {
        if (big) *problem = *largest;
        PrintJobOptions options = Only(&PrintJobOptions::pressures);
        options.summary = options.graphs = true;
        ASSERT_EQ(PrintKept(options).outcome, PrintJobOutcome::Printed);
        ASSERT_TRUE(kept->summary.Completed()) << big;
        ui::RecordingCanvas measure(1200);
        int texts = 0;
        for (const ui::PrintedPage& page : LastJob()) {
            std::vector<std::pair<LabelBox, std::string>> boxes;
            for (const ui::CanvasCall& call : page.calls) {
                if (call.op != ui::CanvasOp::TextOut) continue;
                measure.font = call.font;
                const ui::Point at = call.points[0];
                boxes.emplace_back(LabelBox{at.x, at.y, at.x + measure.TextWidth(call.text),
                                            at.y + measure.TextHeight(call.text)},
                                   call.text);
            }
            texts += static_cast<int>(boxes.size());
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t k = i + 1; k < boxes.size(); ++k)
                    EXPECT_FALSE(boxes[i].first.Overlaps(boxes[k].first))
                        << (big ? "largest: \"" : "Ex4: \"") << boxes[i].second << "\" over \""
                        << boxes[k].second << "\"";
        }
        EXPECT_GT(texts, 20 * problem->General.NT) << big;
    }
}

// The results diagrams of Ex2 say what they draw and its sign, tick every
// layer boundary on the depth axis and mark the step's excavation and anchor.
TEST_F(SummaryTest, TheResultsDiagramsNameTheirSignsBoundariesAndLevels) {
    Open("Ex2.qvr");
    ASSERT_EQ(PrintKept(Only(&PrintJobOptions::graphs)).outcome, PrintJobOutcome::Printed);
    const std::vector<std::string> texts = AllTexts();
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    for (const char* expected : {"-f", "1.000", "2.000", "4.000", "6.000", "anchor 1", "excavation"})
        EXPECT_TRUE(has(expected)) << expected;
    EXPECT_FALSE(has("f"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.starts_with("w, f positive to the right;") && t.ends_with("-f: f mirrored");
    }));
}

}  // namespace
}  // namespace qvr::test
