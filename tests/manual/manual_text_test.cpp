// The manual's text store and page plans.
#include "manual/manual_text.h"
#include "manual/page_plan.h"
#include "model/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace qvr::manual {
namespace {

class FilledText : public ::testing::Test {
protected:
    void SetUp() override { text.Fill(); }
    ManualText text;
};

TEST_F(FilledText, EveryLiteralFitsItsSlotAndIsStoredWhole) {
    for (int i = 0; i < HeadingCount; ++i) {
        EXPECT_LT(Utf8Length(HeadingLiteral(i)), static_cast<std::size_t>(HeadingSlotChars))
            << "heading " << i;
        EXPECT_EQ(text.Heading(i), HeadingLiteral(i)) << "heading " << i;
    }
    for (int i = 0; i < LineCount; ++i) {
        EXPECT_LT(Utf8Length(LineLiteral(i)), static_cast<std::size_t>(LineSlotChars)) << "line " << i;
        EXPECT_TRUE(IsValidUtf8(LineLiteral(i))) << "line " << i;
        EXPECT_EQ(text.Line(i), LineLiteral(i)) << "line " << i;
    }
}

TEST_F(FilledText, OnlyLinesTwentyOneAndTwentyTwoAreEmpty) {
    for (int i = 0; i < LineCount; ++i) {
        EXPECT_EQ(text.Line(i).empty(), i == FirstEmptyLine || i == LastEmptyLine) << "line " << i;
    }
    EXPECT_TRUE(text.Line(-1).empty());
    EXPECT_TRUE(text.Line(LineCount).empty());
}

TEST_F(FilledText, HeadingsAreDistinctAndStartWithTheTitleAndAByline) {
    EXPECT_EQ(text.Heading(TitleHeading), "QVR2000 - Manual");
    EXPECT_EQ(text.Heading(2), "Introduction");
    EXPECT_EQ(text.Heading(18), "Literature");
    for (int i = 0; i < HeadingCount; ++i) {
        EXPECT_FALSE(text.Heading(i).empty()) << "heading " << i;
        for (int j = 0; j < i; ++j) EXPECT_NE(text.Heading(i), text.Heading(j)) << i << " and " << j;
    }
}

// Formulas and definition lines stand exactly as quoted, with their indents:
// a formula shifted by one blank or with a changed sign is a fault here.
TEST_F(FilledText, QuotedLinesStandWithTheirIndents) {
    const struct {
        int line;
        const char* text;
    } quoted[] = {
        {13, "     d²M/dz²=-q,              d²w/dz²=-M/EI,"},
        {25, "     H : Thickness of the layer (m),"},
        {26, "  Wd : Dry unit weight of the soil (kN/m³),"},
        {28, "   Zw : Zero level (phreatic level) of the groundwater head, below the top of the wall (m),"},
        {29, " Cap : Thickness of capillary zone above the phreatic level (m),"},
        {30, "     q : Surcharge on this layer (and all layers below it) (kN/m²),"},
        {35, "  Dw : Stroke, the displacement difference between active and passive soil pressures (m)."},
        {49, "   Sn=Kn*Sv,"},
        {52, "   Sp=Kp*Sv+2*c*sqrt(Kp),"},
        {55, "   Sa=Ka*Sv-2*c*sqrt(Ka), Sa>=0,"},
        {61, "   Ka<=Kn<=Kp, Ka<=1, Kp>=1."},
        {66, "On the right side of the wall (see Figure 2) the expression used is"},
        {67, "   Sh=Sn+(Sp-Sa)*(w-wr)/Dw, Sh>=Sa, Sh<=Sp,"},
        {78, "On the left side of the wall (see Figure 3) the expression used is"},
        {79, "   Sh=Sn-(Sp-Sa)*(w-wl)/Dw, Sh>=Sa, Sh<=Sp,"},
        {92, "   k=(Sp-Sa)/Dw."},
        {98, "The general data of the program are :"},
        {120, "Ex1.qvr ... Ex4.qvr contain such catalogues."},
        {136, "  Fx : a given external force (positive towards the right) (kN/m),"},
        {138, " Dw : the displacement of the anchor point generating the maximum anchor force (m),"},
        {139, "        For an anchor on the left side Dw should be positive,"},
        {140, "        For an anchor on the right side Dw should be negative,"},
        {144, "  F=Fx-Fa*(w-wp)/Dw, if 0<(w-wp)<Dw,"},
        {151, "  F=Fx+Fa*(w-wp)/Dw, if Dw<(w-wp)<0,"},
        {169, "   w=(FL³/2EI)exp(-x/L)sin(x/L+pi/2),"},
        {170,
         "where L=sqrt(sqrt(4*EI/k))=1 m.  With F=10 kN/m the displacement at the top should be w=0.2 m."},
        {171, "The solution for the bending moment is"},
        {172, "   M=(FL/EI)exp(-x/L)sin(x/L)."},
        {177, "   w=(ML²/EI*sqrt(2))exp(-x/L)sin(x/L+3*pi/4)."},
    };
    for (const auto& q : quoted) EXPECT_EQ(text.Line(q.line), q.text) << "line " << q.line;
    EXPECT_EQ(text.Line(0).substr(0, 54), "QVR is a program for the analysis of a sheet pile wall");
    for (int line = 99; line <= 106; ++line) EXPECT_EQ(text.Line(line).substr(0, 2), "- ") << line;
}

// The body lines a plan shows, in order, and the headings it shows.
struct Coverage {
    std::vector<int> lines, headings, figures;
};

Coverage Cover(std::span<const PlanItem> (*plan)(int), int pages) {
    Coverage c;
    for (int page = 1; page <= pages; ++page) {
        for (const PlanItem& item : plan(page)) {
            if (item.kind == PlanItem::Heading) c.headings.push_back(item.first);
            if (item.kind == PlanItem::Figure) c.figures.push_back(item.first);
            if (item.kind == PlanItem::Paragraph) {
                for (int line = item.first; line <= item.last; ++line) c.lines.push_back(line);
            }
        }
    }
    return c;
}

TEST(PagePlans, ScreenAndPaperShowEveryLineAndHeadingOnceInOrder) {
    std::vector<int> allLines, allHeadings, allFigures;
    for (int i = 0; i < LineCount; ++i) {
        if (i != FirstEmptyLine && i != LastEmptyLine) allLines.push_back(i);
    }
    for (int i = 0; i < HeadingCount; ++i) allHeadings.push_back(i);
    for (int i = 1; i <= FigureCount; ++i) allFigures.push_back(i);
    const Coverage screen = Cover(ScreenPagePlan, ScreenPageCount);
    EXPECT_EQ(screen.lines, allLines);
    EXPECT_EQ(screen.headings, allHeadings);
    EXPECT_TRUE(screen.figures.empty());
    const Coverage paper = Cover(PrintedPagePlan, PrintedPageCount);
    EXPECT_EQ(paper.lines, allLines);
    EXPECT_EQ(paper.headings, allHeadings);
    EXPECT_EQ(paper.figures, allFigures);
    EXPECT_TRUE(ScreenPagePlan(0).empty());
    EXPECT_TRUE(PrintedPagePlan(10).empty());
}

TEST(PagePlans, ParagraphBreaksAreTheSameInBothMediaExceptLines170And171) {
    auto starts = [](std::span<const PlanItem> (*plan)(int), int pages) {
        std::vector<int> out;
        for (int page = 1; page <= pages; ++page) {
            for (const PlanItem& item : plan(page)) {
                if (item.kind == PlanItem::Paragraph) out.push_back(item.first);
            }
        }
        return out;
    };
    std::vector<int> screen = starts(ScreenPagePlan, ScreenPageCount);
    const std::vector<int> paper = starts(PrintedPagePlan, PrintedPageCount);
    ASSERT_NE(std::find(screen.begin(), screen.end(), 171), screen.end());
    EXPECT_EQ(std::find(paper.begin(), paper.end(), 171), paper.end());
    screen.erase(std::find(screen.begin(), screen.end(), 171));
    EXPECT_EQ(screen, paper);
}

TEST(PagePlans, ScreenFiguresFollowThePage) {
    const struct {
        int page, first, second;
    } table[] = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 2, 3},  {5, 2, 3},  {6, 1, 0},
                 {7, 4, 0}, {8, 5, 6}, {9, 7, 0}, {10, 8, 0}, {11, 9, 10}};
    for (const auto& row : table) {
        EXPECT_EQ(ScreenPageFigures(row.page).first, row.first) << row.page;
        EXPECT_EQ(ScreenPageFigures(row.page).second, row.second) << row.page;
    }
}

TEST(ScreenLayout, PageOneStacksTitleBylineAndHeadingTwoLinesApart) {
    const int top = 43, e = 13;
    const auto placed = LayoutScreenPage(1, top, e);
    ASSERT_GE(placed.size(), 4u);
    EXPECT_EQ(placed[0].kind, Placed::Heading);
    EXPECT_EQ(placed[0].index, TitleHeading);
    EXPECT_EQ(placed[0].y, top);
    EXPECT_EQ(placed[1].index, BylineHeading);
    EXPECT_EQ(placed[1].y, top + 2 * e);
    EXPECT_EQ(placed[2].index, 2);
    EXPECT_EQ(placed[2].y, top + 4 * e);
    EXPECT_EQ(placed[3].kind, Placed::Line);
    EXPECT_EQ(placed[3].index, 0);
    EXPECT_EQ(placed[3].y, top + 6 * e);
}

TEST(ScreenLayout, AParagraphBreakAdvancesTheTruncatedOnePointFourLines) {
    // Page 3: heading, then single-line paragraphs 48, 49, ...
    const struct { int e, breakStep; } cases[] = {{13, 18}, {14, 19}, {15, 21}, {12, 16}};
    for (const auto& c : cases) {
        const auto placed = LayoutScreenPage(3, 0, c.e);
        ASSERT_GE(placed.size(), 3u);
        EXPECT_EQ(placed[1].y - placed[0].y, 2 * c.e) << "heading gap, e = " << c.e;
        EXPECT_EQ(placed[2].y - placed[1].y, c.breakStep) << "paragraph break, e = " << c.e;
    }
}

TEST(ScreenLayout, LinesOfAParagraphAreOneLineApartAndASectionEndsTwoLinesAboveTheNextHeading) {
    const int e = 13;
    const auto placed = LayoutScreenPage(4, 43, e);
    auto yOf = [&](Placed::Kind kind, int index) {
        for (const Placed& p : placed) {
            if (p.kind == kind && p.index == index) return p.y;
        }
        ADD_FAILURE() << "not placed: " << index;
        return 0;
    };
    EXPECT_EQ(yOf(Placed::Line, 64) - yOf(Placed::Line, 63), e);
    EXPECT_EQ(yOf(Placed::Heading, 7) - yOf(Placed::Line, 77), 2 * e);
    EXPECT_EQ(yOf(Placed::Line, 78) - yOf(Placed::Heading, 7), 2 * e);
}

// An A4 page at 1200 dpi and a 10-point line height of 192 device pixels.
constexpr int A4Width = 9583;
constexpr int A4LineHeight = 192;

TEST(PrintedLayout, GeometryFollowsFromThePageWidth) {
    const PrintGeometry g = MakePrintGeometry(A4Width, A4LineHeight);
    EXPECT_EQ(g.q, 2395);
    EXPECT_EQ(g.figureWidth, 4793);
    EXPECT_EQ(g.figureHeight, 3195);
    EXPECT_EQ(g.margin, 1197);
}

TEST(PrintedLayout, PageOneStartsWithTitleBylineHeadingAndBodyTwoLinesApart) {
    const PrintGeometry g = MakePrintGeometry(A4Width, A4LineHeight);
    const int a = g.a;
    const auto placed = LayoutPrintedPage(1, g);
    ASSERT_GE(placed.size(), 4u);
    EXPECT_EQ(placed[0].y, 4 * a);
    EXPECT_EQ(placed[1].y, 6 * a);
    EXPECT_EQ(placed[2].y, 8 * a);
    EXPECT_EQ(placed[3].y, 10 * a);
    EXPECT_EQ(placed[3].index, 0);
}

TEST(PrintedLayout, LaterPagesStartUnderTheHeaderAndPageNineWithFigureNine) {
    const PrintGeometry g = MakePrintGeometry(A4Width, A4LineHeight);
    const int a = g.a;
    for (int page = 2; page <= 8; ++page) {
        const auto placed = LayoutPrintedPage(page, g);
        ASSERT_FALSE(placed.empty());
        EXPECT_EQ(placed[0].kind, Placed::Heading) << page;
        EXPECT_EQ(placed[0].y, 6 * a) << page;
    }
    const auto page9 = LayoutPrintedPage(9, g);
    ASSERT_GE(page9.size(), 2u);
    EXPECT_EQ(page9[0].kind, Placed::Figure);
    EXPECT_EQ(page9[0].index, 9);
    EXPECT_EQ(page9[0].y, 7 * a);
    // "Test 3" follows at the y the figure returns: y + h + 3w/32.
    EXPECT_EQ(page9[1].kind, Placed::Heading);
    EXPECT_EQ(page9[1].index, 16);
    EXPECT_EQ(page9[1].y, 7 * a + g.figureHeight + 3 * g.figureWidth / 32);
}

TEST(PrintedLayout, AFigureStandsWhereTheNextParagraphWouldAndTheTextContinuesBelowIt) {
    const PrintGeometry g = MakePrintGeometry(A4Width, A4LineHeight);
    const int a = g.a;
    const struct {
        int page, figure;
        bool half;
    } figures[] = {{1, 1, false}, {3, 2, false}, {4, 3, false}, {5, 4, false}, {6, 5, true},
                   {6, 6, true},  {7, 7, false}, {8, 8, false}, {9, 10, false}};
    for (const auto& f : figures) {
        const auto placed = LayoutPrintedPage(f.page, g);
        for (std::size_t i = 1; i + 1 < placed.size(); ++i) {
            if (placed[i].kind != Placed::Figure || placed[i].index != f.figure) continue;
            EXPECT_EQ(placed[i].y, placed[i - 1].y + 2 * a) << "figure " << f.figure;
            EXPECT_EQ(placed[i].figureHeight, f.half ? g.figureHeight / 2 : g.figureHeight) << f.figure;
            EXPECT_EQ(placed[i + 1].y,
                      PrintedFigureNextY(f.figure, placed[i].y, g.figureWidth, placed[i].figureHeight, a))
                << "figure " << f.figure;
        }
    }
    // The three rules of the continuation: 3a, w/8, 3w/32 below the box.
    EXPECT_EQ(PrintedFigureNextY(2, 1000, 4800, 3200, 190), 1000 + 3200 + 570);
    EXPECT_EQ(PrintedFigureNextY(4, 1000, 4800, 3200, 190), 1000 + 3200 + 600);
    EXPECT_EQ(PrintedFigureNextY(7, 1000, 4800, 3200, 190), 1000 + 3200 + 450);
}

}  // namespace
}  // namespace qvr::manual
