// The hatch geometry: lines on the page grid, strictly inside the rectangle.
#include "print/hatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qvr {
namespace {

// An A4 page at 1200 dpi as the PDF printer reports it; d = 9583/200 = 47
// for patterns 1..6 and 9583/300 = 31 for patterns 7..12.
constexpr int PageWidth = 9583;
constexpr int PageHeight = 13699;

std::vector<HatchSegment> Hatch(int x1, int y1, int x2, int y2, int pattern) {
    return HatchSegments(x1, y1, x2, y2, pattern, PageWidth, PageHeight);
}

TEST(Hatch, SpacingIsTheSmallerPageSideOverTheDivisorOfThePattern) {
    EXPECT_EQ(HatchSpacing(1, PageWidth, PageHeight), 47);
    EXPECT_EQ(HatchSpacing(6, PageWidth, PageHeight), 47);
    EXPECT_EQ(HatchSpacing(7, PageWidth, PageHeight), 31);
    EXPECT_EQ(HatchSpacing(4, 20000, 3000), 15);  // landscape: the height decides
}

TEST(Hatch, PatternNumbersAreBroughtIntoOneToTwelve) {
    const struct {
        int given, inRange;
    } cases[] = {{1, 1}, {12, 12}, {13, 1}, {0, 12}, {-1, 11}, {-11, 1}, {25, 1}, {-2147483647 - 1, 4}};
    for (const auto& c : cases) EXPECT_EQ(HatchPatternInRange(c.given), c.inRange) << c.given;
    EXPECT_EQ(Hatch(100, 100, 400, 400, 16), Hatch(100, 100, 400, 400, 4));
}

TEST(Hatch, HorizontalLinesLieOnThePageGridAndSpanTheRectangle) {
    // Multiples of 47 strictly between 100 and 300: 141, 188, 235, 282.
    const std::vector<HatchSegment> expected = {
        {10, 141, 500, 141}, {10, 188, 500, 188}, {10, 235, 500, 235}, {10, 282, 500, 282}};
    EXPECT_EQ(Hatch(10, 100, 500, 300, 1), expected);
}

TEST(Hatch, AGridLineExactlyOnAnEdgeIsNotDrawn) {
    // 94 and 282 are grid lines (2d and 6d): they are the rectangle's edges.
    const struct {
        int pattern;
        int x1, y1, x2, y2;
        std::vector<HatchSegment> expected;
    } cases[] = {
        {1, 0, 94, 50, 282, {{0, 141, 50, 141}, {0, 188, 50, 188}, {0, 235, 50, 235}}},
        {2, 94, 0, 282, 50, {{141, 0, 141, 50}, {188, 0, 188, 50}, {235, 0, 235, 50}}},
        // Pattern 7: spacing 31; edges 62 and 124 are on the grid, 93 is inside.
        {7, 0, 62, 10, 124, {{0, 93, 10, 93}}},
        {1, 0, 94, 50, 141, {}},  // one spacing high with both edges on the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hatch(c.x1, c.y1, c.x2, c.y2, c.pattern), c.expected) << "pattern " << c.pattern;
    }
}

TEST(Hatch, CornersMayBeGivenInAnyOrder) {
    for (int pattern = 1; pattern <= 12; ++pattern) {
        const auto reference = Hatch(300, 200, 900, 700, pattern);
        EXPECT_FALSE(reference.empty()) << pattern;
        EXPECT_EQ(Hatch(900, 700, 300, 200, pattern), reference) << pattern;
        EXPECT_EQ(Hatch(300, 700, 900, 200, pattern), reference) << pattern;
    }
}

TEST(Hatch, CombinedPatternsAreTheUnionOfTheirParts) {
    auto joined = [](int p, int q) {
        auto out = Hatch(300, 200, 900, 700, p);
        const auto more = Hatch(300, 200, 900, 700, q);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    EXPECT_EQ(Hatch(300, 200, 900, 700, 3), joined(1, 2));
    EXPECT_EQ(Hatch(300, 200, 900, 700, 6), joined(4, 5));
    EXPECT_EQ(Hatch(300, 200, 900, 700, 12), joined(10, 11));
}

// Every diagonal segment runs on a line of slope +1 (pattern 4, falling to
// the right with y downwards) or -1 (pattern 5), from one edge to another.
TEST(Hatch, DiagonalsRunFromEdgeToEdgeAtFortyFiveDegrees) {
    const int x1 = 300, y1 = 200, x2 = 900, y2 = 700;
    for (int pattern : {4, 5}) {
        const auto segments = Hatch(x1, y1, x2, y2, pattern);
        ASSERT_GT(segments.size(), 10u);
        for (const HatchSegment& s : segments) {
            EXPECT_LT(s.x1, s.x2);
            EXPECT_EQ(s.y2 - s.y1, pattern == 4 ? s.x2 - s.x1 : s.x1 - s.x2);
            auto onEdge = [&](int x, int y) { return x == x1 || x == x2 || y == y1 || y == y2; };
            auto inside = [&](int x, int y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
            EXPECT_TRUE(onEdge(s.x1, s.y1) && inside(s.x1, s.y1));
            EXPECT_TRUE(onEdge(s.x2, s.y2) && inside(s.x2, s.y2));
        }
    }
}

TEST(Hatch, NeighbouringRectanglesContinueEachOthersLines) {
    // Two rectangles side by side, split at x = 600: every line that leaves the
    // left one through the shared edge enters the right one at the same point.
    for (int pattern : {4, 5, 10, 11}) {
        const auto left = Hatch(300, 200, 600, 700, pattern);
        const auto right = Hatch(600, 200, 900, 700, pattern);
        int continued = 0;
        for (const HatchSegment& s : left) {
            if (s.x2 != 600 || s.y2 == 200 || s.y2 == 700) continue;
            const bool found = std::any_of(right.begin(), right.end(), [&](const HatchSegment& r) {
                return r.x1 == 600 && r.y1 == s.y2;
            });
            EXPECT_TRUE(found) << "pattern " << pattern << " at y " << s.y2;
            ++continued;
        }
        EXPECT_GT(continued, 5) << pattern;
    }
}

TEST(Hatch, ADiagonalThatOnlyTouchesACornerIsNotDrawn) {
    // Take a line of pattern 4 from a large rectangle, then a small rectangle
    // whose top-right corner sits on it: the line only touches that corner.
    const auto big = Hatch(0, 0, 5000, 5000, 4);
    const HatchSegment line = big[big.size() / 2];
    const int cx = line.x1 + 100, cy = line.y1 + 100;  // a point of that line
    const int c = line.y1 - line.x1;
    for (const HatchSegment& s : Hatch(cx - 20, cy, cx, cy + 20, 4)) {
        EXPECT_NE(s.y1 - s.x1, c) << "the corner line was drawn";
    }
    // The same rectangle moved one pixel to the right does meet the line.
    const auto moved = Hatch(cx - 19, cy, cx + 1, cy + 20, 4);
    EXPECT_TRUE(
        std::any_of(moved.begin(), moved.end(), [&](const HatchSegment& s) { return s.y1 - s.x1 == c; }));
}

TEST(Hatch, LinesStopAtThePageEdges) {
    // Pattern 1 draws no line at or below the page height, pattern 2 none at
    // or beyond the page width, even where the rectangle reaches further.
    for (const HatchSegment& s : Hatch(0, 13600, 100, 20000, 1)) EXPECT_LT(s.y1, PageHeight);
    for (const HatchSegment& s : Hatch(9500, 0, 20000, 100, 2)) EXPECT_LT(s.x1, PageWidth);
    EXPECT_TRUE(Hatch(0, -500, 100, -100, 1).empty());  // above the page: no line y = -47
}

TEST(Hatch, ADegenerateRectangleOrATinyPageDrawsNothingOrEnds) {
    EXPECT_TRUE(Hatch(100, 100, 100, 500, 6).empty());
    EXPECT_TRUE(Hatch(100, 100, 500, 100, 3).empty());
    // A page smaller than the divisor: the spacing is still at least one pixel.
    EXPECT_EQ(HatchSpacing(1, 150, 150), 1);
    EXPECT_EQ(HatchSegments(0, 0, 10, 10, 1, 150, 150).size(), 9u);
    EXPECT_FALSE(HatchSegments(0, 0, 10, 10, 6, 150, 150).empty());
}

}  // namespace
}  // namespace qvr
