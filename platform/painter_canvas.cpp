// QPainterCanvas: the Canvas primitives on a QPainter, with the pixel rules of
// a form's canvas (exclusive right and bottom edges, a 1-pixel line leaves out
// its last point).
#include "platform/painter_canvas.h"

#include "platform/qt_convert.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace qvr::ui {
namespace {

Qt::PenStyle ToQt(PenStyle style) {
    switch (style) {
    case PenStyle::Solid:
        return Qt::SolidLine;
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle ToQt(BrushStyle style) {
    switch (style) {
    case BrushStyle::Solid:
        return Qt::SolidPattern;
    case BrushStyle::Clear:
        return Qt::NoBrush;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    case BrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case BrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

// The rectangle from p1 to p2 with the right and bottom edges left out: a
// 1-pixel outline of a QRect of width w covers w + 1 pixels.
QRect InnerRect(Point p1, Point p2) {
    return QRect(p1.x, p1.y, p2.x - p1.x - 1, p2.y - p1.y - 1);
}

QRect Around(Point p1, Point p2, int reach) {
    return QRect(QPoint(std::min(p1.x, p2.x), std::min(p1.y, p2.y)),
                 QPoint(std::max(p1.x, p2.x), std::max(p1.y, p2.y)))
        .adjusted(-reach, -reach, reach, reach);
}

}  // namespace

void PageCells::Reset(int width, int height, int cell) {
    cell_ = std::max(1, cell);
    const int columns = std::max(1, (width + cell_ - 1) / cell_);
    const int rows = std::max(1, (height + cell_ - 1) / cell_);
    if (columns != columns_ || rows != rows_) {
        columns_ = columns;
        rows_ = rows;
        cells_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), Cell{});
        page_ = batch_ = 0;
    }
    // New stamps instead of clearing the cells.
    ++page_;
    ++batch_;
}

PageCells::Range PageCells::Cover(const QRect& r) const {
    if (r.isEmpty() || cells_.empty()) return Range{0, 0, -1, -1};
    const auto column = [&](int x) { return std::clamp(x < 0 ? 0 : x / cell_, 0, columns_ - 1); };
    const auto row = [&](int y) { return std::clamp(y < 0 ? 0 : y / cell_, 0, rows_ - 1); };
    return Range{column(r.left()), row(r.top()), column(r.right()), row(r.bottom())};
}

void PageCells::MarkDrawn(const QRect& r) {
    const Range g = Cover(r);
    for (int row = g.r0; row <= g.r1; ++row)
        for (int c = g.c0; c <= g.c1; ++c) cells_[static_cast<std::size_t>(row) * columns_ + c].page = page_;
}

void PageCells::MarkHeld(const QRect& r) {
    const Range g = Cover(r);
    for (int row = g.r0; row <= g.r1; ++row)
        for (int c = g.c0; c <= g.c1; ++c)
            cells_[static_cast<std::size_t>(row) * columns_ + c].batch = batch_;
}

bool PageCells::Held(const QRect& r) const {
    const Range g = Cover(r);
    for (int row = g.r0; row <= g.r1; ++row)
        for (int c = g.c0; c <= g.c1; ++c)
            if (cells_[static_cast<std::size_t>(row) * columns_ + c].batch == batch_) return true;
    return false;
}

PageCells::Before PageCells::PlaceText(const QRect& r, bool drawn) {
    Before before;
    const Range g = Cover(r);
    for (int row = g.r0; row <= g.r1; ++row) {
        Cell* cell = &cells_[static_cast<std::size_t>(row) * columns_ + g.c0];
        for (int c = g.c0; c <= g.c1; ++c, ++cell) {
            before.drawn = before.drawn || cell->page == page_;
            before.held = before.held || cell->batch == batch_;
            cell->batch = batch_;
            if (drawn) cell->page = page_;
        }
    }
    return before;
}

// A long line is looked at in pieces of about a cell, so a diagonal does not
// count the whole rectangle it spans.
template <typename Visit> bool PageCells::AlongLine(QPoint a, QPoint b, int reach, const Visit& visit) const {
    const int dx = b.x() - a.x(), dy = b.y() - a.y();
    const int pieces = std::max(std::abs(dx), std::abs(dy)) / cell_ + 1;
    QPoint from = a;
    for (int k = 1; k <= pieces; ++k) {
        const QPoint to(a.x() + static_cast<int>(static_cast<long long>(dx) * k / pieces),
                        a.y() + static_cast<int>(static_cast<long long>(dy) * k / pieces));
        if (visit(Around({from.x(), from.y()}, {to.x(), to.y()}, reach))) return true;
        from = to;
    }
    return false;
}

void PageCells::MarkLine(QPoint a, QPoint b, int reach) {
    (void)AlongLine(a, b, reach, [this](const QRect& r) {
        MarkDrawn(r);
        return false;
    });
}

bool PageCells::HeldOnLine(QPoint a, QPoint b, int reach) const {
    return AlongLine(a, b, reach, [this](const QRect& r) { return Held(r); });
}

const FontMetricsCache::Entry& FontMetricsCache::Get(const Font& font) const {
    const auto same = [&font](const Entry& e) {
        return e.font.name == font.name && e.font.height == font.height && e.font.bold == font.bold &&
               e.font.italic == font.italic;
    };
    if (last_ < entries_.size() && same(entries_[last_])) return entries_[last_];
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (same(entries_[i])) {
            last_ = i;
            return entries_[i];
        }
    }
    const QFont f = detail::ToQt(font, dpi_);
    if (device_)
        entries_.push_back(
            Entry{font, f, QFontMetrics(f, device_), QFontMetricsF(f, device_), QRawFont::fromFont(f)});
    else
        entries_.push_back(Entry{font, f, QFontMetrics(f), QFontMetricsF(f), QRawFont::fromFont(f)});
    last_ = entries_.size() - 1;
    return entries_.back();
}

QPainterCanvas::QPainterCanvas(QPaintDevice* device, int dpi)
    : device_(device), dpi_(dpi), fonts_(device, dpi) {}

void QPainterCanvas::Begin(QPainter* painter) {
    painter_ = painter;
    // Paper: a printer or a PDF writer, both devices of pages.
    paper_ = painter != nullptr && dynamic_cast<QPagedPaintDevice*>(painter->device()) != nullptr;
    StartPage();
}

void QPainterCanvas::StartPage() {
    if (painter_ == nullptr || painter_->device() == nullptr) return;
    // Cells of about 0.7 mm: 33 pixels at 1200 dpi, 2 on a screen.
    cells_.Reset(painter_->device()->width(), painter_->device()->height(), std::max(2, dpi_ / 36));
    held_.clear();
    heldBoxes_ = false;
}

int QPainterCanvas::PenReach() const {
    // Half the width, the mitre of a sharp corner and a pixel of smoothing.
    return pen.style == PenStyle::Clear ? 1 : pen.width + 2;
}

int QPainterCanvas::TextWidth(std::string_view text) const {
    const FontMetricsCache::Entry& cached = fonts_.Get(font);
    if (&cached == lastFont_ && text == lastText_) return lastWidth_;
    // A layout measures a text before it draws it, and TextOut measures it
    // again to move the pen: the second costs nothing.
    lastFont_ = &cached;
    lastText_.assign(text);
    // Kept up to a bound, so a long printout of numbers that never repeat
    // does not grow the cache without end.
    constexpr std::size_t MaxWidths = std::size_t{1} << 16;
    if (cached.widths.size() >= MaxWidths) cached.widths.clear();
    const auto [at, added] = cached.widths.try_emplace(lastText_, 0);
    if (added) at->second = cached.metrics.horizontalAdvance(detail::ToQt(text));
    lastWidth_ = at->second;
    return lastWidth_;
}

int QPainterCanvas::TextHeight(std::string_view) const {
    return fonts_.Get(font).metrics.height();
}

void QPainterCanvas::ApplyPen(bool outline) {
    const bool printer = paper_;
    QColor color = detail::ToQt(pen.color);
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    switch (pen.mode) {
    case PenMode::Copy:
        break;
    case PenMode::Black:
        color = Qt::black;
        break;
    case PenMode::White:
        color = Qt::white;
        break;
    case PenMode::Xor:
        if (!printer) composition = QPainter::RasterOp_SourceXorDestination;
        break;
    case PenMode::Not:
        if (!printer) composition = QPainter::RasterOp_NotDestination;
        break;
    }
    painter_->setCompositionMode(composition);
    if (!outline || pen.style == PenStyle::Clear) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    QPen qpen(color);
    qpen.setWidth(pen.width);
    qpen.setStyle(ToQt(pen.style));
    // A thin line leaves out its end point, so joined lines meet without
    // overlap (which matters in Xor mode); thick ones have round ends.
    qpen.setCapStyle(pen.width <= 1 ? Qt::FlatCap : Qt::RoundCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(qpen);
}

void QPainterCanvas::ApplyBrush() {
    if (brush.style == BrushStyle::Clear) {
        painter_->setBrush(Qt::NoBrush);
        return;
    }
    painter_->setBrush(QBrush(detail::ToQt(brush.color), ToQt(brush.style)));
}

void QPainterCanvas::DrawLine(Point from, Point to) {
    const Point line[] = {from, to};
    if (!Drawing(line)) return;
    ApplyPen(true);
    if (from == to) return;
    painter_->drawLine(from.x, from.y, to.x, to.y);
}

void QPainterCanvas::DrawRectangle(Point p1, Point p2) {
    if (!Drawing(Around(p1, p2, PenReach()))) return;
    ApplyPen(true);
    ApplyBrush();
    painter_->drawRect(InnerRect(p1, p2));
}

void QPainterCanvas::DrawFillRect(Point p1, Point p2) {
    if (brush.style == BrushStyle::Clear) return;
    // White on paper leaves it as blank as it was.
    const bool blank = brush.style == BrushStyle::Solid && brush.color == clWhite;
    if (!Drawing(Around(p1, p2, 1), !blank)) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y),
                       QBrush(detail::ToQt(brush.color), ToQt(brush.style)));
}

void QPainterCanvas::DrawEllipse(Point p1, Point p2) {
    if (!Drawing(Around(p1, p2, PenReach()))) return;
    ApplyPen(true);
    ApplyBrush();
    painter_->drawEllipse(InnerRect(p1, p2));
}

void QPainterCanvas::DrawPolygon(std::span<const Point> points) {
    QRect area;
    for (const Point& p : points) area |= Around(p, p, PenReach());
    if (!Drawing(area)) return;
    ApplyPen(true);
    ApplyBrush();
    QPolygon polygon;
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    painter_->drawPolygon(polygon);
}

void QPainterCanvas::DrawPolyline(std::span<const Point> points) {
    if (!Drawing(points)) return;
    ApplyPen(true);
    QPolygon polyline;
    polyline.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) polyline << QPoint(p.x, p.y);
    painter_->drawPolyline(polyline);
}

bool QPainterCanvas::Drawing(const QRect& area, bool marks) {
    if (!paper_ || cells_.Held(area)) Flush();
    if (painter_ == nullptr) return false;
    if (paper_ && marks) cells_.MarkDrawn(area);
    return true;
}

bool QPainterCanvas::Drawing(std::span<const Point> points) {
    const int reach = PenReach();
    const auto q = [](Point p) { return QPoint(p.x, p.y); };
    if (!paper_) {
        Flush();
    } else if (heldBoxes_) {
        // Only a held background could hide a line drawn after its text; a
        // thin line and glyphs that cross show the same in either order.
        for (std::size_t i = 1; i < points.size(); ++i)
            if (cells_.HeldOnLine(q(points[i - 1]), q(points[i]), reach)) {
                Flush();
                break;
            }
    }
    if (painter_ == nullptr) return false;
    if (paper_)
        for (std::size_t i = 1; i < points.size(); ++i)
            cells_.MarkLine(q(points[i - 1]), q(points[i]), reach);
    return true;
}

void QPainterCanvas::Flush() {
    if (held_.empty() || !painter_) {
        held_.clear();
        return;
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QVector<QRect> boxes;
    for (const HeldText& t : held_)
        if (t.box.isValid()) boxes.push_back(t.box);
    // Boxes of one row that touch or overlap become one.
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) {
        return std::tuple(a.top(), a.bottom(), a.left()) < std::tuple(b.top(), b.bottom(), b.left());
    });
    qsizetype merged = 0;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        QRect& last = boxes[merged > 0 ? merged - 1 : 0];
        if (merged > 0 && boxes[i].top() == last.top() && boxes[i].bottom() == last.bottom() &&
            boxes[i].left() <= last.right() + 1)
            last.setRight(std::max(last.right(), boxes[i].right()));
        else
            boxes[merged++] = boxes[i];
    }
    boxes.resize(merged);
    if (!boxes.isEmpty()) {
        painter_->setPen(Qt::NoPen);
        painter_->setBrush(detail::ToQt(heldBackground_));
        painter_->drawRects(boxes);
    }
    const FontMetricsCache::Entry& cached = fonts_.Get(heldFont_);
    painter_->setFont(cached.qfont);
    painter_->setPen(detail::ToQt(heldFont_.color));
    // One run of glyphs for all of them, each glyph at its own place; a text
    // with a character the face lacks goes through the text layout, which
    // finds a face that has it.
    QVector<quint32> glyphs;
    QVector<QPointF> positions;
    for (const HeldText& t : held_) {
        if (t.text.isEmpty()) continue;
        const QVector<quint32> own =
            cached.raw.isValid() ? cached.raw.glyphIndexesForString(t.text) : QVector<quint32>{};
        if (own.isEmpty() || own.contains(0u)) {
            painter_->drawText(t.baseline, t.text);
            continue;
        }
        const QVector<QPointF> advances = cached.raw.advancesForGlyphIndexes(own);
        QPointF at = t.baseline;
        for (qsizetype i = 0; i < own.size(); ++i) {
            glyphs.push_back(own[i]);
            positions.push_back(at);
            at += advances[i];
        }
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(cached.raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter_->drawGlyphRun(QPointF(0, 0), run);
    }
    held_.clear();
    heldBoxes_ = false;
    cells_.ForgetHeld();
}

void QPainterCanvas::DrawText(Point at, std::string_view text) {
    if (!painter_) return;
    const FontMetricsCache::Entry& cached = fonts_.Get(font);
    // Without a device of its own the canvas measures on the screen; the text
    // is then placed with the metrics of the device it is drawn on.
    const QFontMetrics metrics = device_ ? cached.metrics : QFontMetrics(cached.qfont, painter_->device());
    const QString qtext = detail::ToQt(text);
    const int width = metrics.horizontalAdvance(qtext);
    if (device_) {
        lastFont_ = &cached;
        lastText_.assign(text);
        lastWidth_ = width;
    }
    const bool opaque = brush.style == BrushStyle::Solid;
    // Where the glyphs may reach: the cell and a pixel of smoothing (the
    // cells are coarser than any overhang of a letter).
    const int margin = 1;
    const QRect area = QRect(at.x, at.y, width, metrics.height()).adjusted(-margin, -margin, margin, margin);
    // On paper a text needs its background only where something is drawn
    // below it already; elsewhere the paper is that white.
    const PageCells::Before before = cells_.PlaceText(area, paper_);
    const bool boxed = opaque && (!paper_ || before.drawn);
    const QRect box = boxed ? QRect(at.x, at.y, width, metrics.height()) : QRect();
    // A text joins the held ones only when nothing about the drawing order
    // can show: same font, the same background as theirs, and its background
    // covers none of them (all backgrounds are drawn before all glyphs).
    bool joins = !held_.empty() && font == heldFont_ && !(boxed && before.held);
    if (joins && boxed && heldBoxes_ && brush.color != heldBackground_) joins = false;
    if (joins && !paper_ && !(opaque && held_.front().box.isValid() && brush.color == heldBackground_))
        joins = false;
    if (!joins && !held_.empty()) {
        Flush();
        cells_.MarkHeld(area);  // the batch it starts
    }
    heldFont_ = font;
    if (boxed || held_.empty()) heldBackground_ = brush.color;
    heldBoxes_ = heldBoxes_ || boxed;
    // Blanks draw nothing, so only the text between them is drawn, at the
    // advance of the leading ones. A PDF places every glyph on its own, and
    // the padding of the fixed-width numbers of a table would otherwise cost
    // about a third of the printout.
    qsizetype first = 0, end = qtext.size();
    while (first < end && qtext[first] == u' ') ++first;
    while (end > first && qtext[end - 1] == u' ') --end;
    const qreal x = at.x + (first > 0 ? cached.exact.horizontalAdvance(qtext.left(first)) : 0.0);
    held_.push_back(HeldText{box, QPointF(x, at.y + metrics.ascent()), qtext.mid(first, end - first)});
    if (!opaque && !paper_) Flush();
}

}  // namespace qvr::ui
