// QPainterCanvas: the Canvas primitives on a QPainter, with the pixel rules of
// a form's canvas (exclusive right and bottom edges, a 1-pixel line leaves out
// its last point).
#include "platform/painter_canvas.h"

#include "platform/qt_convert.h"

#include <QFontMetrics>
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

QPainterCanvas::QPainterCanvas(QPaintDevice* device, int dpi) : device_(device), dpi_(dpi) {}

int QPainterCanvas::TextWidth(std::string_view text) const {
    const QFont f = detail::ToQt(font, dpi_);
    const QFontMetrics metrics = device_ ? QFontMetrics(f, device_) : QFontMetrics(f);
    return metrics.horizontalAdvance(detail::ToQt(text));
}

int QPainterCanvas::TextHeight(std::string_view) const {
    const QFont f = detail::ToQt(font, dpi_);
    return (device_ ? QFontMetrics(f, device_) : QFontMetrics(f)).height();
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
    if (!painter_) return;
    ApplyPen(true);
    if (from == to) return;
    painter_->drawLine(from.x, from.y, to.x, to.y);
}

void QPainterCanvas::DrawRectangle(Point p1, Point p2) {
    if (!painter_) return;
    ApplyPen(true);
    ApplyBrush();
    painter_->drawRect(InnerRect(p1, p2));
}

void QPainterCanvas::DrawFillRect(Point p1, Point p2) {
    if (!painter_ || brush.style == BrushStyle::Clear) return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(p1.x, p1.y, p2.x - p1.x, p2.y - p1.y),
                       QBrush(detail::ToQt(brush.color), ToQt(brush.style)));
}

void QPainterCanvas::DrawEllipse(Point p1, Point p2) {
    if (!painter_) return;
    ApplyPen(true);
    ApplyBrush();
    painter_->drawEllipse(InnerRect(p1, p2));
}

void QPainterCanvas::DrawPolygon(std::span<const Point> points) {
    if (!painter_) return;
    ApplyPen(true);
    ApplyBrush();
    QPolygon polygon;
    for (const Point& p : points) polygon << QPoint(p.x, p.y);
    painter_->drawPolygon(polygon);
}

void QPainterCanvas::DrawText(Point at, std::string_view text) {
    if (!painter_) return;
    const QFont f = detail::ToQt(font, dpi_);
    const QFontMetrics metrics(f, device_ ? device_ : painter_->device());
    const QString qtext = detail::ToQt(text);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (brush.style == BrushStyle::Solid)
        painter_->fillRect(QRect(at.x, at.y, metrics.horizontalAdvance(qtext), metrics.height()),
                           detail::ToQt(brush.color));
    painter_->setFont(f);
    painter_->setPen(detail::ToQt(font.color));
    painter_->drawText(at.x, at.y + metrics.ascent(), qtext);
}

}  // namespace qvr::ui
