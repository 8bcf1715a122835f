// The page plans of the manual, on screen and on paper, and the vertical layout of a page.
#pragma once

#include <span>
#include <vector>

namespace qvr::manual {

inline constexpr int ScreenPageCount = 11;
inline constexpr int PrintedPageCount = 9;
inline constexpr int FigureCount = 10;

// One entry of a page plan, in reading order.
struct PlanItem {
    enum Kind { Heading, Paragraph, Figure };
    Kind kind;
    int first;                // heading slot, first body line, or figure number 1..10
    int last;                 // last body line of a paragraph (else equal to first)
    bool halfHeight = false;  // a printed figure drawn at half the usual height
};

// The plan of screen page 1..11 and of printed page 1..9; an empty span
// for a page number out of range.
[[nodiscard]] std::span<const PlanItem> ScreenPagePlan(int page);
[[nodiscard]] std::span<const PlanItem> PrintedPagePlan(int page);

// The figures beside a screen page: the figure set (the first figure) and
// the figure below it, 0 where the page has only one.
struct ScreenFigures {
    int first;
    int second;
};
[[nodiscard]] ScreenFigures ScreenPageFigures(int page);

// A placed piece of a page: a heading (the title and byline included), one
// body line, or a figure, with the y of its top.
struct Placed {
    enum Kind { Heading, Line, Figure };
    Kind kind;
    int index;  // heading slot, body line, or figure number
    int y;
    int figureHeight = 0;  // printed figures: the height of their box
};

// Screen text: the first heading at top, with the line height e of the body
// font. Heading to line +2e, line to line +e, paragraph break trunc(y + 1.4 e),
// last line of a section to the next heading +2e; the title, the byline and
// the first heading of page 1 stand 2e apart.
[[nodiscard]] std::vector<Placed> LayoutScreenPage(int page, int top, int e);

// The printed page's geometry: q = PW/4, the figure box FW = PW - 2q wide
// and FH = 2 FW/3 high, the left margin m = q/2; a is the line height of
// the 10-point body font.
struct PrintGeometry {
    int q, figureWidth, figureHeight, margin, a;
};
[[nodiscard]] PrintGeometry MakePrintGeometry(int pageWidth, int lineHeight);

// The y at which the text flow continues below printed figure n placed with
// its box (x, y, w, h).
[[nodiscard]] int PrintedFigureNextY(int figure, int y, int w, int h, int a);

// Printed text: every step is 2a (heading to line, paragraph break, section
// to heading) except line to line within a paragraph (a); a figure stands
// where the next paragraph would and the flow continues at the y it returns.
// Page 1 starts with the title at 4a, byline 6a, first heading 8a; the
// other pages start under their header line at 6a, page 9 with a figure at 7a.
[[nodiscard]] std::vector<Placed> LayoutPrintedPage(int page, const PrintGeometry& g);

}  // namespace qvr::manual
