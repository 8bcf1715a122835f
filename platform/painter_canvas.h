// QPainterCanvas: the Canvas on a Qt paint device (a window, a picture, a
// printer page), drawn through a QPainter.
#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <QFontMetricsF>
#include <QPoint>
#include <QRawFont>
#include <QRect>

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;

namespace qvr::ui {

// The QFont and QFontMetrics of each Font a canvas uses. Resolving a family
// (is it scalable, which face does it substitute to) costs more than drawing
// the text, so it is done once per font and not for every text; a report
// switches between a handful of fonts, so a short list searched from the
// last one used is enough.
class FontMetricsCache {
public:
    // device: where text is measured (nullptr: the screen); dpi as for ToQt.
    FontMetricsCache(QPaintDevice* device, int dpi) : device_(device), dpi_(dpi) {}

    struct Entry {
        Font font;  // the colour is left out: it does not change the metrics
        QFont qfont;
        QFontMetrics metrics;
        QFontMetricsF exact;  // sub-pixel advances, for placing part of a text
        QRawFont raw;         // glyphs and advances, for drawing held texts as one run
        // The widths of the texts measured in this font: laying a text out
        // costs far more than looking it up, and a report measures the same
        // depths and headings step after step.
        mutable std::unordered_map<std::string, int> widths{};
    };
    // The entry stays where it is for the life of the cache.
    [[nodiscard]] const Entry& Get(const Font& font) const;

private:
    QPaintDevice* device_;
    int dpi_;
    mutable std::deque<Entry> entries_;
    mutable std::size_t last_ = 0;
};

// What has been drawn on a page, in square cells of a fraction of a
// millimetre, and where the texts held back lie. A text whose cells nothing
// has touched needs no opaque background on paper, which is white already;
// a drawing whose cells no held text covers can go before those texts.
// Both questions cost a look at the cells a rectangle covers, however much
// is on the page. Cells err on the side of "touched".
class PageCells {
public:
    // A blank page of width x height device pixels, cells of `cell` pixels.
    void Reset(int width, int height, int cell);
    // Something is drawn over r.
    void MarkDrawn(const QRect& r);
    // A line from a to b `reach` pixels wide on each side of it.
    void MarkLine(QPoint a, QPoint b, int reach);
    // The texts held back: marked, asked, and forgotten when drawn.
    void MarkHeld(const QRect& r);
    [[nodiscard]] bool Held(const QRect& r) const;
    [[nodiscard]] bool HeldOnLine(QPoint a, QPoint b, int reach) const;
    void ForgetHeld() { ++batch_; }
    // A text over r, in one look at its cells: marks them held (and drawn,
    // when `drawn`) and tells what was there before.
    struct Before {
        bool drawn = false;
        bool held = false;
    };
    Before PlaceText(const QRect& r, bool drawn);

private:
    struct Cell {
        std::uint32_t page = 0;   // marked drawn on page `page_`
        std::uint32_t batch = 0;  // covered by a text of batch `batch_`
    };
    // The cell range r covers, clamped to the page; empty when r is.
    struct Range {
        int c0, r0, c1, r1;
    };
    [[nodiscard]] Range Cover(const QRect& r) const;
    template <typename Visit> bool AlongLine(QPoint a, QPoint b, int reach, const Visit& visit) const;

    int cell_ = 32;
    int columns_ = 0;
    int rows_ = 0;
    std::uint32_t page_ = 1;
    std::uint32_t batch_ = 1;
    std::vector<Cell> cells_;
};

// Draws on the painter given to Begin until End; outside that it only
// measures text (so a printer's fonts can be measured before its job starts).
// The pen, brush and font survive Begin and End.
class QPainterCanvas final : public Canvas {
public:
    // device: where text is measured; dpi: the resolution fonts are sized for
    // (96 for windows and pictures, so font heights are screen pixels).
    QPainterCanvas(QPaintDevice* device, int dpi);

    // On a printer the page is taken as blank paper (see StartPage).
    void Begin(QPainter* painter);
    // A new sheet of paper begins (the printer calls this after drawing what
    // is held back): texts on it need a background only where they cover
    // something drawn before them on the same sheet.
    void StartPage();
    // Draws what is still held back (see Flush) and stops drawing.
    void End() {
        Flush();
        painter_ = nullptr;
    }
    // Draws the texts held back. Texts on an opaque background are collected
    // while they come one after the other in the same font and colours and
    // do not overlap, then drawn as all their backgrounds and then all their
    // glyphs: a PDF then sets the text state once for them instead of
    // switching between filling and text for every one. Any other drawing,
    // End and a new page (the printer calls this) draw them first, so the
    // order of what overlaps is kept.
    void Flush();
    [[nodiscard]] bool Active() const { return painter_ != nullptr; }
    [[nodiscard]] int Dpi() const { return dpi_; }

    [[nodiscard]] int TextWidth(std::string_view text) const override;
    [[nodiscard]] int TextHeight(std::string_view text) const override;

private:
    void DrawLine(Point from, Point to) override;
    void DrawRectangle(Point p1, Point p2) override;
    void DrawFillRect(Point p1, Point p2) override;
    void DrawEllipse(Point p1, Point p2) override;
    void DrawPolygon(std::span<const Point> points) override;
    void DrawPolyline(std::span<const Point> points) override;
    void DrawText(Point at, std::string_view text) override;

    void ApplyPen(bool outline);
    // Flushes, and returns whether there is a painter to draw on. On paper,
    // texts held back that the drawing does not touch stay held: the drawing
    // covers `area` (device pixels), or for a line or polyline the lines
    // between `points`, both with the pen's reach.
    bool Drawing(const QRect& area, bool marks = true);
    bool Drawing(std::span<const Point> points);
    // The pixels around a line that its pen may colour.
    [[nodiscard]] int PenReach() const;
    void ApplyBrush();

    QPaintDevice* device_;
    int dpi_;
    QPainter* painter_ = nullptr;
    FontMetricsCache fonts_;
    // The width of the text measured or drawn last: TextOut measures it
    // again to move the pen on.
    mutable const FontMetricsCache::Entry* lastFont_ = nullptr;
    mutable std::string lastText_;
    mutable int lastWidth_ = 0;

    struct HeldText {
        QRect box;  // the opaque background
        QPointF baseline;
        QString text;  // without leading and trailing blanks; may be empty
    };
    std::vector<HeldText> held_;
    Font heldFont_;
    Color heldBackground_;
    bool heldBoxes_ = false;  // some held text has a background
    bool paper_ = false;      // drawing on a printer page
    PageCells cells_;
};

}  // namespace qvr::ui
