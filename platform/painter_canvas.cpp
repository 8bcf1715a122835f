// QPainterCanvas: the Canvas primitives on a QPainter, with the pixel rules of
// a form's canvas (exclusive right and bottom edges, a 1-pixel line leaves out
// its last point).
#include "platform/painter_canvas.h"

#include "platform/qt_convert.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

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

}  // namespace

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

int QPainterCanvas::TextWidth(std::string_view text) const {
    const FontMetricsCache::Entry& cached = fonts_.Get(font);
    if (&cached == lastFont_ && text == lastText_) return lastWidth_;
    return cached.metrics.horizontalAdvance(detail::ToQt(text));
}

int QPainterCanvas::TextHeight(std::string_view) const {
    return fonts_.Get(font).metrics.height();
}

void QPainterCanvas::ApplyPen(bool outline) {
    const bool printer = painter_->device()->devType() == QInternal::Printer;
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
    if (!Drawing()) return;
    ApplyPen(true);
    if (from == to) return;
    painter_->drawLine(from.x, from.y, to.x, to.y);
}

void QPainterCanvas::DrawRectangle(Point p1, Point p2) {
    if (!Drawing()) return;
    ApplyPen(true);
    ApplyBrush();
    painter_->drawRect(InnerRect(p1, p2));
}

void QPainterCanvas::DrawFillRect(Point p1, Point p2) {
    if (!Drawing() || brush.style == BrushStyle::Clear) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y),
                       QBrush(detail::ToQt(brush.color), ToQt(brush.style)));
}

void QPainterCanvas::DrawEllipse(Point p1, Point p2) {
    if (!Drawing()) return;
    ApplyPen(true);
    ApplyBrush();
    painter_->drawEllipse(InnerRect(p1, p2));
}

void QPainterCanvas::DrawPolygon(std::span<const Point> points) {
    if (!Drawing()) return;
    ApplyPen(true);
    ApplyBrush();
    QPolygon polygon;
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    painter_->drawPolygon(polygon);
}

bool QPainterCanvas::Drawing() {
    Flush();
    return painter_ != nullptr;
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
    const QRect box = opaque ? QRect(at.x, at.y, width, metrics.height()) : QRect();
    // A text joins the held ones only when nothing about the drawing order
    // can show: same font, same background, no overlap with any of them.
    bool joins = !held_.empty() && opaque && held_.front().box.isValid() && font == heldFont_ &&
                 brush.color == heldBackground_;
    if (joins)
        for (const HeldText& t : held_)
            if (t.box.intersects(box)) joins = false;
    if (!joins) Flush();
    heldFont_ = font;
    heldBackground_ = brush.color;
    // Blanks draw nothing, so only the text between them is drawn, at the
    // advance of the leading ones. A PDF places every glyph on its own, and
    // the padding of the fixed-width numbers of a table would otherwise cost
    // about a third of the printout.
    qsizetype first = 0, end = qtext.size();
    while (first < end && qtext[first] == u' ') ++first;
    while (end > first && qtext[end - 1] == u' ') --end;
    const qreal x = at.x + (first > 0 ? cached.exact.horizontalAdvance(qtext.left(first)) : 0.0);
    held_.push_back(HeldText{box, QPointF(x, at.y + metrics.ascent()), qtext.mid(first, end - first)});
    if (!opaque) Flush();
}

}  // namespace qvr::ui
