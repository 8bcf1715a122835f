// The page plans of the manual and the vertical layout of its pages.
#include "manual/page_plan.h"

#include <cmath>

namespace qvr::manual {

namespace {

constexpr PlanItem H(int slot) {
    return {PlanItem::Heading, slot, slot};
}
constexpr PlanItem P(int first, int last) {
    return {PlanItem::Paragraph, first, last};
}
constexpr PlanItem P(int line) {
    return {PlanItem::Paragraph, line, line};
}
constexpr PlanItem F(int figure) {
    return {PlanItem::Figure, figure, figure};
}
constexpr PlanItem HalfF(int figure) {
    return {PlanItem::Figure, figure, figure, true};
}

// Screen pages ("/" of the plan is a new paragraph).
constexpr PlanItem Screen1[] = {H(0),     H(1), H(2),      P(0, 4), P(5, 6),   P(7, 8),
                                P(9, 10), H(3), P(11, 12), P(13),   P(14, 18), P(19, 20)};
constexpr PlanItem Screen2[] = {H(4),      P(23, 24), P(25, 35), P(36, 37),
                                P(38, 39), P(40, 41), P(42, 43), P(44, 47)};
constexpr PlanItem Screen3[] = {H(5),  P(48), P(49),     P(50),     P(51), P(52), P(53),
                                P(54), P(55), P(56, 58), P(59, 60), P(61), P(62)};
constexpr PlanItem Screen4[] = {H(6), P(63, 65), P(66), P(67),     P(68, 72), P(73, 77),
                                H(7), P(78),     P(79), P(80, 84), P(85, 89)};
constexpr PlanItem Screen5[] = {H(8), P(90, 91), P(92), P(93, 97)};
constexpr PlanItem Screen6[] = {H(9), P(98), P(99, 106), P(107, 114), P(115, 117), P(118, 120), P(121, 125)};
constexpr PlanItem Screen7[] = {H(10), P(126, 132)};
constexpr PlanItem Screen8[] = {H(11),       P(133, 135), P(136, 140), P(141, 142), P(143, 145),
                                P(146, 147), P(148, 149), P(150, 152), P(153, 154)};
constexpr PlanItem Screen9[] = {H(12), P(155, 159)};
constexpr PlanItem Screen10[] = {H(13),  P(160, 161), H(14),  P(162, 167), P(168),
                                 P(169), P(170),      P(171), P(172),      P(173, 174)};
constexpr PlanItem Screen11[] = {H(15),       P(175, 176), P(177),      P(178, 180), H(16),
                                 P(181, 187), H(17),       P(188, 190), H(18),       P(191, 192)};

constexpr std::span<const PlanItem> ScreenPlans[ScreenPageCount] = {
    Screen1, Screen2, Screen3, Screen4, Screen5, Screen6, Screen7, Screen8, Screen9, Screen10, Screen11};

// Printed pages: the figures stand in the text flow.
constexpr PlanItem Printed1[] = {H(0), H(1), H(2),      P(0, 4), P(5, 6),   P(7, 8),  P(9, 10),
                                 F(1), H(3), P(11, 12), P(13),   P(14, 18), P(19, 20)};
constexpr PlanItem Printed2[] = {H(4),      P(23, 24), P(25, 35), P(36, 37), P(38, 39), P(40, 41), P(42, 43),
                                 P(44, 47), H(5),      P(48),     P(49),     P(50),     P(51),     P(52),
                                 P(53),     P(54),     P(55),     P(56, 58), P(59, 60), P(61),     P(62)};
constexpr PlanItem Printed3[] = {H(6), F(2), P(63, 65), P(66), P(67), P(68, 72), P(73, 77)};
constexpr PlanItem Printed4[] = {H(7),      F(3), P(78),     P(79), P(80, 84),
                                 P(85, 89), H(8), P(90, 91), P(92), P(93, 97)};
constexpr PlanItem Printed5[] = {H(9),        P(98),       P(99, 106), P(107, 114), P(115, 117),
                                 P(118, 120), P(121, 125), H(10),      F(4),        P(126, 132)};
constexpr PlanItem Printed6[] = {H(11),       P(133, 135), P(136, 140), HalfF(5),    P(141, 142), P(143, 145),
                                 P(146, 147), HalfF(6),    P(148, 149), P(150, 152), P(153, 154)};
constexpr PlanItem Printed7[] = {H(12), F(7), P(155, 159)};
// Lines 170 and 171 form one paragraph on paper.
constexpr PlanItem Printed8[] = {H(13),  P(160, 161), H(14),       F(8),       P(162, 167),
                                 P(168), P(169),      P(170, 171), P(172),     P(173, 174),
                                 H(15),  P(175, 176), P(177),      P(178, 180)};
constexpr PlanItem Printed9[] = {F(9), H(16), P(181, 187), F(10), H(17), P(188, 190), H(18), P(191, 192)};

constexpr std::span<const PlanItem> PrintedPlans[PrintedPageCount] = {
    Printed1, Printed2, Printed3, Printed4, Printed5, Printed6, Printed7, Printed8, Printed9};

constexpr ScreenFigures ScreenFigureTable[ScreenPageCount] = {{1, 0}, {1, 0}, {1, 0}, {2, 3}, {2, 3}, {1, 0},
                                                              {4, 0}, {5, 6}, {7, 0}, {8, 0}, {9, 10}};

// Places the lines of a paragraph from y on; returns the y of its last line.
int PlaceParagraph(std::vector<Placed>& out, const PlanItem& item, int y, int lineStep) {
    for (int line = item.first; line <= item.last; ++line, y += lineStep)
        out.push_back({Placed::Line, line, y});
    return y - lineStep;
}

}  // namespace

std::span<const PlanItem> ScreenPagePlan(int page) {
    return page >= 1 && page <= ScreenPageCount ? ScreenPlans[page - 1] : std::span<const PlanItem>{};
}

std::span<const PlanItem> PrintedPagePlan(int page) {
    return page >= 1 && page <= PrintedPageCount ? PrintedPlans[page - 1] : std::span<const PlanItem>{};
}

ScreenFigures ScreenPageFigures(int page) {
    return page >= 1 && page <= ScreenPageCount ? ScreenFigureTable[page - 1] : ScreenFigures{0, 0};
}

std::vector<Placed> LayoutScreenPage(int page, int top, int e) {
    std::vector<Placed> out;
    int y = top;  // y of the last thing placed
    const PlanItem* previous = nullptr;
    for (const PlanItem& item : ScreenPagePlan(page)) {
        if (previous != nullptr) {
            const bool paragraphBreak =
                previous->kind == PlanItem::Paragraph && item.kind == PlanItem::Paragraph;
            // A paragraph break is 1.4 line heights, truncated to whole pixels.
            y = paragraphBreak ? static_cast<int>(std::trunc(y + 1.4 * e)) : y + 2 * e;
        }
        if (item.kind == PlanItem::Heading) {
            out.push_back({Placed::Heading, item.first, y});
        } else if (item.kind == PlanItem::Paragraph) {
            y = PlaceParagraph(out, item, y, e);
        }
        previous = &item;
    }
    return out;
}

PrintGeometry MakePrintGeometry(int pageWidth, int lineHeight) {
    PrintGeometry g{};
    g.q = pageWidth / 4;
    g.figureWidth = pageWidth - 2 * g.q;
    g.figureHeight = 2 * g.figureWidth / 3;
    g.margin = g.q / 2;
    g.a = lineHeight;
    return g;
}

int PrintedFigureNextY(int figure, int y, int w, int h, int a) {
    if (figure <= 3) return y + h + 3 * a;
    if (figure == 4) return y + h + w / 8;
    return y + h + 3 * w / 32;
}

std::vector<Placed> LayoutPrintedPage(int page, const PrintGeometry& g) {
    std::vector<Placed> out;
    const std::span<const PlanItem> plan = PrintedPagePlan(page);
    if (plan.empty()) return out;
    const int a = g.a;
    int y = page == 1 ? 4 * a : plan.front().kind == PlanItem::Figure ? 7 * a : 6 * a;
    bool afterFigure = false;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const PlanItem& item = plan[i];
        // Everything but a figure's own continuation is 2a below what precedes it.
        if (i > 0 && !afterFigure) y += 2 * a;
        afterFigure = false;
        if (item.kind == PlanItem::Heading) {
            out.push_back({Placed::Heading, item.first, y});
        } else if (item.kind == PlanItem::Paragraph) {
            y = PlaceParagraph(out, item, y, a);
        } else {
            const int h = item.halfHeight ? g.figureHeight / 2 : g.figureHeight;
            out.push_back({Placed::Figure, item.first, y, h});
            y = PrintedFigureNextY(item.first, y, g.figureWidth, h, a);
            afterFigure = true;
        }
    }
    return out;
}

}  // namespace qvr::manual
