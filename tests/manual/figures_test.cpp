// The figures of the manual: test curves, arrowheads and the frame of a figure.
#include "manual/figures.h"
#include "tests/support/tolerances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qvr::manual {
namespace {

namespace tolerance = test::tolerance;

// The screen's figure box: FigureFrame of the manual window.
constexpr FigureBox ScreenBox{542, 100, 218, 166};
// A printed figure box on A4 at 1200 dpi.
constexpr FigureBox PaperBox{2395, 3000, 4793, 3195};

// The analytic values are printed with one decimal in the manual's text.
constexpr double PressureTolerance = 1e-9;  // kPa, sums of a few exact decimals

TEST(TestCurves, FigureEightIsBlueFromSampleOneToSixtyTwoAndRedFromSixtyThree) {
    for (bool paper : {false, true}) {
        const auto samples = CurveSamples(8, paper ? PaperBox : ScreenBox, paper);
        ASSERT_EQ(samples.size(), paper ? 101u : 100u);
        EXPECT_FALSE(samples[0].positive);  // exp(0) sin(0) = 0: a red line of no length
        const FigureBox box = paper ? PaperBox : ScreenBox;
        EXPECT_EQ(samples[0].px, box.x + box.w / 2);
        for (const CurveSample& s : samples) {
            if (s.j != 0) {
                EXPECT_EQ(s.positive, s.j <= 62) << "sample " << s.j << (paper ? " on paper" : " on screen");
            }
        }
    }
}

TEST(TestCurves, FigureNineIsBlueUpToSampleFifteenAndRedFromSixteen) {
    // sin(xi + 3 pi/4) changes sign at xi = pi/4 (0.785) and again at 5 pi/4 (3.93).
    const auto samples = CurveSamples(9, ScreenBox, false);
    for (const CurveSample& s : samples) EXPECT_EQ(s.positive, s.j <= 15 || s.j >= 79) << "sample " << s.j;
    EXPECT_NEAR(samples[0].value, 0.5, tolerance::Arithmetic);
    // 0.5 at the top is the rightmost grid line: K = 16u, G = 4u, 2G = 0.5 K.
    const int u = ScreenBox.w / 24;
    EXPECT_EQ(samples[0].px, ScreenBox.x + ScreenBox.w / 2 + 8 * u);
}

TEST(TestCurves, FigureTenBendsAtTheExcavationAndEndsAtMinus54Point4) {
    const auto samples = CurveSamples(10, ScreenBox, false);
    ASSERT_EQ(samples.size(), 70u);
    EXPECT_NEAR(samples[50].value, 80.0 / 3, PressureTolerance);
    EXPECT_NEAR(samples[51].value, 22.4, PressureTolerance);
    EXPECT_NEAR(samples[69].value, -54.4, PressureTolerance);
    EXPECT_FALSE(samples[0].positive);
    for (const CurveSample& s : samples) {
        if (s.j > 0) {
            EXPECT_EQ(s.positive, s.j <= 56) << "sample " << s.j;
        }
    }
    // v = 166/70 = 2 pixels: sample j lies trunc(j·2·3/4) below the top line.
    const int top = ScreenBox.y + ScreenBox.h / 10;
    for (const CurveSample& s : samples) EXPECT_EQ(s.py - top, s.j * 2 * 3 / 4) << s.j;
    // The curves stay in the upper part of the box.
    EXPECT_LT(samples.back().py, ScreenBox.y + ScreenBox.h);
}

TEST(TestCurves, OnScreenTheVerticalStepOfFiguresEightAndNineIsOnePixel) {
    const int top = ScreenBox.y + ScreenBox.h / 10;
    for (int figure : {8, 9}) {
        const auto samples = CurveSamples(figure, ScreenBox, false);
        EXPECT_EQ(samples[37].py, top + 37) << figure;
    }
}

TEST(Arrowheads, AxisHeadsGoBackAlongTheShaftAndOutToEachSide) {
    const struct {
        int dx, dy;
        Arrowhead expected;
    } cases[] = {
        {1, 0, {94, 48, 94, 52}},     // pointing right
        {-1, 0, {106, 48, 106, 52}},  // pointing left
        {0, 1, {98, 44, 102, 44}},    // pointing down
        {0, -1, {98, 56, 102, 56}},   // pointing up
    };
    for (const auto& c : cases) {
        const Arrowhead head = AxisArrowhead(100, 50, c.dx, c.dy, 6, 2);
        EXPECT_EQ(head.x1, c.expected.x1);
        EXPECT_EQ(head.y1, c.expected.y1);
        EXPECT_EQ(head.x2, c.expected.x2);
        EXPECT_EQ(head.y2, c.expected.y2);
    }
}

TEST(Arrowheads, ASlopedHeadMultipliesBeforeItDivides) {
    // k = |dx|·s/|dy| = 43·6/62 = 4; dividing first would give 0.
    const Arrowhead up = SlopedArrowhead(200, 100, 43, -62, 6, 2);
    EXPECT_EQ(up.y1, 106);
    EXPECT_EQ(up.y2, 106);
    EXPECT_EQ(up.x1, 200 - 4 - 2);
    EXPECT_EQ(up.x2, 200 - 4 + 2);
    const Arrowhead down = SlopedArrowhead(200, 100, -43, 62, 6, 2);
    EXPECT_EQ(down.y1, 94);
    EXPECT_EQ(down.x1, 204 - 2);
}

TEST(Arrowheads, OnAShallowShaftTheStrokesOpenAcrossIt) {
    // The end of a moment arc: 9 pixels left and 4 down to the tip. B lies
    // s = 9 back horizontally and 4·9/9 = 4 vertically; the strokes go up and
    // down from it, not along the shaft.
    const Arrowhead head = SlopedArrowhead(90, 47, -9, 4, 9, 2);
    EXPECT_EQ(head.x1, 99);
    EXPECT_EQ(head.x2, 99);
    EXPECT_EQ(head.y1, 43 - 2);
    EXPECT_EQ(head.y2, 43 + 2);
}

// The operations of a drawing of one kind.
std::vector<FigureOp> OpsOf(const FigureDrawing& d, FigureOp::Kind kind) {
    std::vector<FigureOp> out;
    std::copy_if(d.ops.begin(), d.ops.end(), std::back_inserter(out),
                 [&](const FigureOp& op) { return op.kind == kind; });
    return out;
}

TEST(ScreenFigure, TheFirstOfASetClearsTheWholeColumnAndASecondOnlyItsSlot) {
    const auto [x, y, w, h] = ScreenBox;
    const FigureDrawing first = BuildScreenFigure(2, ScreenBox, true);
    ASSERT_FALSE(first.ops.empty());
    const auto rects = OpsOf(first, FigureOp::Rectangle);
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[0].x1, x);
    EXPECT_EQ(rects[0].y1, y);
    EXPECT_EQ(rects[0].x2, x + w);
    EXPECT_EQ(rects[0].y2, y + 431);  // 2.6 × 166, truncated
    EXPECT_EQ(rects[1].y2, y + h);    // the white box
    const FigureBox lower{x, 332, w, h};
    const auto second = OpsOf(BuildScreenFigure(3, lower, false), FigureOp::Rectangle);
    EXPECT_EQ(second[0].y1, 332);
    EXPECT_EQ(second[0].y2, 332 + 199);  // 1.2 × 166, truncated
    // The clearing is drawn in the window colour.
    const auto pens = OpsOf(first, FigureOp::Pen);
    EXPECT_EQ(pens[0].colour, colours::Aqua);
}

TEST(ScreenFigure, TheCaptionIsCentredUnderTheBoxWithoutAPeriod) {
    const auto texts = OpsOf(BuildScreenFigure(7, ScreenBox, true), FigureOp::Text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Figure 7 : Axial forces");
    EXPECT_EQ(texts[0].hAlign, HAlign::Centre);
    EXPECT_EQ(texts[0].x1, ScreenBox.x + ScreenBox.w / 2);
    EXPECT_EQ(texts[0].y1, ScreenBox.y + ScreenBox.h + 8);
}

TEST(ScreenFigure, FigureFourClearsTheLowerSlotOnceMore) {
    const auto rects = OpsOf(BuildScreenFigure(4, ScreenBox, true), FigureOp::Rectangle);
    const FigureOp& last = rects.back();
    EXPECT_EQ(last.y1, ScreenBox.y + 232);  // 1.4 h
    EXPECT_EQ(last.y2, ScreenBox.y + 431);  // 2.6 h
}

TEST(ScreenFigure, FigureEightFillsEachSampleInTheColourOfItsSign) {
    // After the axes and the grid, each sample is a black curve segment and
    // a horizontal fill line from the axis, blue for a positive moment.
    const FigureDrawing d = BuildScreenFigure(8, ScreenBox, true);
    const int X = ScreenBox.x + ScreenBox.w / 2;
    std::vector<Color> fills;
    Color pen = colours::Black;
    for (const FigureOp& op : d.ops) {
        if (op.kind == FigureOp::Pen) pen = op.colour;
        if (op.kind == FigureOp::Line && op.x1 == X && op.y1 == op.y2 &&
            (pen == colours::Blue || pen == colours::Red))
            fills.push_back(pen);
    }
    ASSERT_EQ(fills.size(), 100u);
    EXPECT_EQ(fills[0], colours::Red);
    EXPECT_EQ(fills[1], colours::Blue);
    EXPECT_EQ(fills[62], colours::Blue);
    EXPECT_EQ(fills[63], colours::Red);
}

TEST(PrintedFigure, BoxCaptionAndContinuationFollowTheFigure) {
    const auto [x, y, w, h] = PaperBox;
    const int a = 192;
    const struct {
        int figure, boxTop, captionY, nextY;
    } table[] = {
        {1, y + a, y + h + a, y + h + 3 * a},        {3, y + a, y + h + a, y + h + 3 * a},
        {4, y, y + h + w / 24, y + h + w / 8},       {5, y, y + h + w / 32, y + h + 3 * w / 32},
        {10, y, y + h + w / 32, y + h + 3 * w / 32},
    };
    for (const auto& row : table) {
        const FigureDrawing d = BuildPrintedFigure(row.figure, PaperBox, a);
        EXPECT_EQ(d.nextY, row.nextY) << row.figure;
        const auto rects = OpsOf(d, FigureOp::Rectangle);
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(rects[0].y1, row.boxTop) << row.figure;
        EXPECT_EQ(rects[0].y2, y + h) << row.figure;
        const auto texts = OpsOf(d, FigureOp::Text);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, FigureCaption(row.figure) + ".");
        EXPECT_EQ(texts[0].x1, x + w / 12);
        EXPECT_EQ(texts[0].hAlign, HAlign::Left);
        EXPECT_EQ(texts[0].y1, row.captionY) << row.figure;
    }
}

TEST(PrintedFigure, PaperHatchesWhereTheScreenFillsWithColour) {
    // Figure 1: the right side in patterns 4, 5, 3 and 6 from the top, the left in 6.
    std::vector<int> patterns;
    for (const FigureOp& op : OpsOf(BuildPrintedFigure(1, PaperBox, 192), FigureOp::Hatch))
        patterns.push_back(op.pattern);
    EXPECT_EQ(patterns, (std::vector<int>{4, 5, 3, 6, 6}));
    for (int figure : {4, 5, 6, 7}) {
        const auto hatches = OpsOf(BuildPrintedFigure(figure, PaperBox, 192), FigureOp::Hatch);
        ASSERT_FALSE(hatches.empty()) << figure;
        for (const FigureOp& op : hatches) EXPECT_EQ(op.pattern, 4) << figure;
        // Nothing but black and white on paper.
        for (const FigureOp& op : BuildPrintedFigure(figure, PaperBox, 192).ops) {
            if (op.kind == FigureOp::Pen) {
                EXPECT_EQ(op.colour, colours::Black) << figure;
            }
        }
    }
    // The printed Figure 1 uses the 8-point font, the others the 10-point font.
    EXPECT_EQ(OpsOf(BuildPrintedFigure(1, PaperBox, 192), FigureOp::Font)[0].font, FigureFont::Normal);
    EXPECT_EQ(OpsOf(BuildPrintedFigure(2, PaperBox, 192), FigureOp::Font)[0].font, FigureFont::Normal10);
}

TEST(ScreenFigure, SlopedHeadsOfTheStressCycleTakeTheSlopeOfTheWholeElasticBranch) {
    // Figure 2: the first elastic branch runs from (13/30, 3/5) to (19/30, 9/40),
    // its dotted part included; the head at its upper end uses that extent.
    const auto [x, y, w, h] = ScreenBox;
    const int kneeX = x + 13 * w / 30, kneeY = y + 3 * h / 5;
    const int tipX = x + 19 * w / 30, tipY = y + 9 * h / 40;
    const Arrowhead expected = SlopedArrowhead(tipX, tipY, tipX - kneeX, tipY - kneeY, 6, 2);
    const auto lines = OpsOf(BuildScreenFigure(2, ScreenBox, true), FigureOp::Line);
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const FigureOp& op) {
        return op.x1 == tipX && op.y1 == tipY && op.x2 == expected.x1 && op.y2 == expected.y1;
    });
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qvr::manual
