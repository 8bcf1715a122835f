// Canvases: the recording canvas keeps the calls with their state and
// measures as the screen does; the painter canvas keeps a form's pixel rules.
#include "platform/painter_canvas.h"
#include "platform/recording_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <span>

namespace qvr::ui {
namespace {

TEST(DevicePixelHeight, KeepsThePointSizeOfTheScreenFont) {
    struct Case {
        int height, dpi, expected;
    };
    const Case cases[] = {
        {11, 96, 11},    {13, 96, 13}, {12, 96, 12},  // the screen: unchanged
        {11, 1200, 133},                              // 8 pt
        {13, 1200, 167},                              // 10 pt
        {16, 1200, 200},                              // 12 pt
        {11, 600, 67},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DevicePixelHeight(c.height, c.dpi), c.expected) << c.height << " px at " << c.dpi;
}

TEST(RecordingCanvas, KeepsEveryCallWithThePenBrushAndFontInForce) {
    RecordingCanvas canvas;
    canvas.MoveTo(10, 20);
    canvas.pen.color = clBlue;
    canvas.pen.width = 3;
    canvas.LineTo(30, 40);
    canvas.LineTo(50, 40);
    canvas.brush = Brush{clYellow, BrushStyle::Solid};
    canvas.Rectangle(1, 2, 3, 4);
    canvas.Polygon({{0, 0}, {5, 0}, {5, 5}});
    canvas.font = Font{"Arial", 16, true, true, clRed};
    canvas.TextOut(7, 8, "Q-");

    const std::vector<CanvasCall>& calls = canvas.Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, CanvasOp::MoveTo);
    EXPECT_EQ(calls[1].points, (std::vector<Point>{{10, 20}, {30, 40}}));
    EXPECT_EQ(calls[1].pen, (Pen{clBlue, 3, PenStyle::Solid, PenMode::Copy}));
    EXPECT_EQ(calls[2].points, (std::vector<Point>{{30, 40}, {50, 40}}));
    EXPECT_EQ(calls[3].brush.color, clYellow);
    EXPECT_EQ(calls[4].points.size(), 3u);
    EXPECT_EQ(calls[5].text, "Q-");
    EXPECT_TRUE(calls[5].font.italic);
    EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"Q-"}));
    EXPECT_EQ(canvas.CallsOf(CanvasOp::LineTo).size(), 2u);
    // Text moves the pen to its end.
    EXPECT_EQ(canvas.PenPos(), (Point{7 + canvas.TextWidth("Q-"), 8}));
}

// A page kept as calls and drawn again elsewhere (a printout drawn in parts
// on several threads) must reach that canvas as the same calls in the same
// pen, brush and font; passing on at once is the same replay.
TEST(RecordingCanvas, ReplayedCallsReachTheOtherCanvasAsTheyWereMade) {
    RecordingCanvas original;
    original.MoveTo(10, 20);
    original.pen = Pen{clBlue, 3, PenStyle::Dash, PenMode::Copy};
    original.LineTo(30, 40);
    original.brush = Brush{clYellow, BrushStyle::FDiagonal};
    original.Rectangle(1, 2, 3, 4);
    original.FillRect(5, 6, 7, 8);
    original.Ellipse(9, 10, 11, 12);
    original.Polygon({{0, 0}, {5, 0}, {5, 5}});
    original.pen.width = 1;
    original.Polyline({{1, 1}, {2, 3}, {4, 1}});
    original.font = Font{"Arial", 16, true, true, clRed};
    original.TextOut(7, 8, "Q-");

    RecordingCanvas replayed;
    RecordingCanvas passedOn;
    RecordingCanvas front;
    front.PassOn(&passedOn);
    for (const CanvasCall& call : original.Calls()) {
        Replay(call, replayed);
        Replay(call, front);
    }
    EXPECT_TRUE(front.Calls().empty());
    // A line is replayed from its own start, a MoveTo more before it, which
    // draws nothing: the drawing calls are compared.
    const auto drawing = [](std::vector<CanvasCall> calls) {
        std::erase_if(calls, [](const CanvasCall& c) { return c.op == CanvasOp::MoveTo; });
        return calls;
    };
    const std::vector<CanvasCall> wanted = drawing(original.Calls());
    ASSERT_EQ(wanted.size(), 7u);  // one of each drawing call
    for (const RecordingCanvas* copy : {&replayed, &passedOn}) {
        const std::vector<CanvasCall> calls = drawing(copy->Calls());
        ASSERT_EQ(calls.size(), wanted.size());
        for (std::size_t k = 0; k < calls.size(); ++k) {
            const CanvasCall& want = wanted[k];
            EXPECT_EQ(calls[k].op, want.op) << k;
            EXPECT_EQ(calls[k].points, want.points) << k;
            EXPECT_EQ(calls[k].text, want.text) << k;
            EXPECT_EQ(calls[k].pen, want.pen) << k;
            EXPECT_EQ(calls[k].brush, want.brush) << k;
            EXPECT_EQ(calls[k].font, want.font) << k;
        }
        EXPECT_EQ(copy->PenPos(), original.PenPos());
    }
}

TEST(RecordingCanvas, MeasuresTextAsThePainterCanvasOnTheScreenDoes) {
    QImage image(200, 50, QImage::Format_RGB32);
    QPainterCanvas screen(&image, 96);
    RecordingCanvas recording(96);
    for (const Font& font : {Font{"MS Sans Serif", 11}, Font{"Courier New", 12}, Font{"Arial", 16, true}}) {
        SCOPED_TRACE(font.name);
        screen.font = font;
        recording.font = font;
        EXPECT_EQ(recording.TextWidth("Number of Loading Steps"),
                  screen.TextWidth("Number of Loading Steps"));
        EXPECT_EQ(recording.TextHeight("W"), screen.TextHeight("W"));
        EXPECT_GT(recording.TextHeight("W"), font.height);  // the cell includes the leading
    }
}

// The colour of a pixel of an image drawn on a white background.
class PainterCanvas : public ::testing::Test {
protected:
    PainterCanvas() : image(40, 40, QImage::Format_RGB32), canvas(&image, 96) { image.fill(Qt::white); }
    template <class Draw> void Paint(Draw draw) {
        QPainter painter(&image);
        canvas.Begin(&painter);
        draw(canvas);
        canvas.End();
    }
    QColor At(int x, int y) const { return image.pixelColor(x, y); }

    QImage image;
    QPainterCanvas canvas;
};

TEST_F(PainterCanvas, RectangleIsOutlinedAndFilledUpToButNotIncludingItsSecondCorner) {
    Paint([](Canvas& c) {
        c.brush.color = clRed;
        c.Rectangle(2, 2, 10, 10);
        c.FillRect(20, 20, 25, 25);
    });
    EXPECT_EQ(At(2, 2), QColor(Qt::black));
    EXPECT_EQ(At(9, 9), QColor(Qt::black));
    EXPECT_EQ(At(5, 5), QColor(Qt::red));
    EXPECT_EQ(At(10, 10), QColor(Qt::white));
    EXPECT_EQ(At(20, 20), QColor(Qt::red));
    EXPECT_EQ(At(24, 24), QColor(Qt::red));
    EXPECT_EQ(At(25, 25), QColor(Qt::white));
}

TEST_F(PainterCanvas, AThinLineLeavesOutItsEndPointAndXorTwiceRestores) {
    Paint([](Canvas& c) {
        c.MoveTo(0, 1);
        c.LineTo(5, 1);
    });
    EXPECT_EQ(At(4, 1), QColor(Qt::black));
    EXPECT_EQ(At(5, 1), QColor(Qt::white));
    Paint([](Canvas& c) {
        c.pen = Pen{clBlue, 1, PenStyle::Solid, PenMode::Xor};
        for (int i = 0; i < 2; ++i) {
            c.MoveTo(0, 5);
            c.LineTo(20, 5);
        }
    });
    EXPECT_EQ(At(10, 5), QColor(Qt::white));
}

TEST_F(PainterCanvas, AClearBrushLeavesTheInsideAndTheTextBackground) {
    Paint([](Canvas& c) {
        c.brush.style = BrushStyle::Clear;
        c.Rectangle(0, 0, 20, 20);
        c.font = Font{"Arial", 16};
        c.TextOut(2, 22, "W");
        c.brush = Brush{clYellow, BrushStyle::Solid};
        c.TextOut(22, 22, "W");
    });
    EXPECT_EQ(At(10, 10), QColor(Qt::white));
    EXPECT_EQ(At(22, 22), QColor(Qt::yellow));  // top-left of the opaque text cell
    EXPECT_EQ(At(2, 22), QColor(Qt::white));
}

TEST_F(PainterCanvas, APolylineDrawsThePixelsOfItsLinesOneByOne) {
    const Point points[] = {{2, 2}, {30, 2}, {30, 20}, {5, 35}, {5, 36}};
    Paint([&](Canvas& c) {
        c.pen.width = 3;
        c.MoveTo(points[0].x, points[0].y);
        for (const Point& p : std::span(points).subspan(1)) c.LineTo(p.x, p.y);
    });
    const QImage oneByOne = image;
    Paint([&](Canvas& c) {
        c.pen.width = 3;
        c.Polyline(points);
        EXPECT_EQ(c.PenPos(), (Point{5, 36}));
    });
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) differing += image.pixel(x, y) != oneByOne.pixel(x, y);
    // Joints are mitred in one stroke and capped round one by one.
    EXPECT_LE(differing, 12);
    EXPECT_EQ(At(15, 2), QColor(Qt::black));
}

// The cells of a page say whether a text lands on something drawn before it.
TEST(PageCells, ATextNeedsABackgroundOnlyOverSomethingDrawnOnTheSamePage) {
    PageCells cells;
    cells.Reset(1000, 1000, 10);
    cells.MarkLine({0, 500}, {1000, 500}, 1);  // a horizontal line
    cells.MarkLine({0, 0}, {999, 999}, 1);     // a diagonal, in pieces
    cells.MarkDrawn(QRect(700, 100, 50, 50));
    struct Case {
        QRect text;
        bool drawn;
    };
    const Case cases[] = {
        {QRect(100, 480, 200, 30), true},   // across the line
        {QRect(100, 400, 200, 30), false},  // above it
        {QRect(600, 590, 60, 20), true},    // on the diagonal
        {QRect(800, 100, 100, 20), false},  // beside the diagonal's corner: not its bounding box
        {QRect(720, 140, 100, 20), true},   // on the rectangle
        {QRect(-50, 900, 20, 20), false},   // off the page, clamped to the edge
    };
    for (const Case& c : cases) EXPECT_EQ(cells.PlaceText(c.text, false).drawn, c.drawn) << c.text.x();
    // Texts placed are held; a later one over them is told so, until they are drawn.
    EXPECT_TRUE(cells.PlaceText(QRect(110, 405, 20, 10), false).held);
    cells.ForgetHeld();
    EXPECT_FALSE(cells.PlaceText(QRect(110, 405, 20, 10), true).held);
    EXPECT_TRUE(cells.PlaceText(QRect(110, 405, 20, 10), true).drawn);
    EXPECT_TRUE(cells.HeldOnLine({0, 410}, {300, 410}, 1));
    // A new page is blank.
    cells.Reset(1000, 1000, 10);
    EXPECT_FALSE(cells.PlaceText(QRect(100, 480, 200, 30), false).drawn);
    EXPECT_FALSE(cells.PlaceText(QRect(110, 405, 20, 10), false).held);
}

TEST(PainterCanvasOutsidePainting, MeasuresButDrawsNothing) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterCanvas canvas(&image, 96);
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_GT(canvas.TextWidth("x"), 0);
    EXPECT_FALSE(canvas.Active());
}

// Texts are held back and drawn together; what overlaps must still show in
// the order it was drawn.
TEST(PainterCanvasText, OverlapsKeepTheirDrawingOrder) {
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterCanvas canvas(&image, 96);
    QPainter painter(&image);
    canvas.Begin(&painter);
    canvas.pen.color = clRed;
    canvas.TextOut(0, 0, "WWWW");
    canvas.MoveTo(0, 5);
    canvas.LineTo(60, 5);  // over the text: stays visible
    canvas.MoveTo(0, 30);
    canvas.LineTo(60, 30);              // under the blank text's white cell: hidden
    canvas.TextOut(0, 25, "        ");  // nothing but an opaque background
    canvas.TextOut(100, 0, "WWWW");
    canvas.TextOut(100, 0, "        ");  // covers the text drawn just before it
    canvas.End();
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 30), QColor(Qt::white));
    for (int x = 100; x < 100 + canvas.TextWidth("        "); ++x)
        for (int y = 0; y < canvas.TextHeight("W"); ++y)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

// Leading blanks are skipped, not drawn: the glyphs land where they would
// after the blanks.
TEST(PainterCanvasText, LeadingBlanksMoveTheTextAsTheyWould) {
    const auto darkColumns = [](std::string_view text, int x0) {
        QImage image(200, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainterCanvas canvas(&image, 96);
        QPainter painter(&image);
        canvas.Begin(&painter);
        canvas.TextOut(x0, 0, text);
        canvas.End();
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y).lightness() < 128) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    };
    QImage probe(1, 1, QImage::Format_RGB32);
    const QPainterCanvas measure(&probe, 96);
    EXPECT_EQ(darkColumns("   12.5", 10), darkColumns("12.5", 10 + measure.TextWidth("   ")));
}

}  // namespace
}  // namespace qvr::ui
