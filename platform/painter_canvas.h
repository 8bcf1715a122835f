// QPainterCanvas: the Canvas on a Qt paint device (a window, a picture, a
// printer page), drawn through a QPainter.
#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <QFontMetricsF>
#include <QRawFont>

#include <deque>
#include <string>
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
    };
    // The entry stays where it is for the life of the cache.
    [[nodiscard]] const Entry& Get(const Font& font) const;

private:
    QPaintDevice* device_;
    int dpi_;
    mutable std::deque<Entry> entries_;
    mutable std::size_t last_ = 0;
};

// Draws on the painter given to Begin until End; outside that it only
// measures text (so a printer's fonts can be measured before its job starts).
// The pen, brush and font survive Begin and End.
class QPainterCanvas final : public Canvas {
public:
    // device: where text is measured; dpi: the resolution fonts are sized for
    // (96 for windows and pictures, so font heights are screen pixels).
    QPainterCanvas(QPaintDevice* device, int dpi);

    void Begin(QPainter* painter) { painter_ = painter; }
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
    void DrawText(Point at, std::string_view text) override;

    void ApplyPen(bool outline);
    // Flushes, and returns whether there is a painter to draw on.
    bool Drawing();
    void ApplyBrush();

    QPaintDevice* device_;
    int dpi_;
    QPainter* painter_ = nullptr;
    FontMetricsCache fonts_;
    // The width of the text drawn last: TextOut measures it again to move
    // the pen on.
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
};

}  // namespace qvr::ui
