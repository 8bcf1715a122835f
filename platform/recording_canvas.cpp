// RecordingCanvas: keeps the calls; measures text with Qt's font metrics.
#include "platform/recording_canvas.h"

#include "platform/qt_convert.h"

#include <QFontMetrics>

#include <utility>

namespace qvr::ui {

std::vector<CanvasCall> RecordingCanvas::CallsOf(CanvasOp op) const {
    std::vector<CanvasCall> out;
    for (const CanvasCall& call : calls_)
        if (call.op == op) out.push_back(call);
    return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const CanvasCall& call : calls_)
        if (call.op == CanvasOp::TextOut) out.push_back(call.text);
    return out;
}

const CanvasCall* RecordingCanvas::FindText(std::string_view text) const {
    for (const CanvasCall& call : calls_)
        if (call.op == CanvasOp::TextOut && call.text == text) return &call;
    return nullptr;
}

std::vector<CanvasCall> RecordingCanvas::TakeCalls() {
    return std::exchange(calls_, {});
}

int RecordingCanvas::TextWidth(std::string_view text) const {
    if (measure_ != nullptr) {
        measure_->font = font;
        return measure_->TextWidth(text);
    }
    return QFontMetrics(detail::ToQt(font, dpi_)).horizontalAdvance(detail::ToQt(text));
}

int RecordingCanvas::TextHeight(std::string_view text) const {
    if (measure_ != nullptr) {
        measure_->font = font;
        return measure_->TextHeight(text);
    }
    return QFontMetrics(detail::ToQt(font, dpi_)).height();
}

void RecordingCanvas::Record(CanvasOp op, std::vector<Point> points, std::string_view text) {
    CanvasCall call{op, std::move(points), std::string(text), pen, brush, font};
    if (passOn_ != nullptr)
        Replay(call, *passOn_);
    else
        calls_.push_back(std::move(call));
}

void RecordingCanvas::DrawLine(Point from, Point to) {
    Record(CanvasOp::LineTo, {from, to});
}
void RecordingCanvas::DrawRectangle(Point p1, Point p2) {
    Record(CanvasOp::Rectangle, {p1, p2});
}
void RecordingCanvas::DrawFillRect(Point p1, Point p2) {
    Record(CanvasOp::FillRect, {p1, p2});
}
void RecordingCanvas::DrawEllipse(Point p1, Point p2) {
    Record(CanvasOp::Ellipse, {p1, p2});
}
void RecordingCanvas::DrawPolygon(std::span<const Point> points) {
    Record(CanvasOp::Polygon, std::vector<Point>(points.begin(), points.end()));
}
void RecordingCanvas::DrawPolyline(std::span<const Point> points) {
    Record(CanvasOp::Polyline, std::vector<Point>(points.begin(), points.end()));
}
void RecordingCanvas::DrawText(Point at, std::string_view text) {
    Record(CanvasOp::TextOut, {at}, text);
}
void RecordingCanvas::PenMoved(Point to) {
    Record(CanvasOp::MoveTo, {to});
}

void Replay(const CanvasCall& call, Canvas& target) {
    target.pen = call.pen;
    target.brush = call.brush;
    target.font = call.font;
    const std::vector<Point>& p = call.points;
    switch (call.op) {
    case CanvasOp::MoveTo:
        target.MoveTo(p[0].x, p[0].y);
        break;
    case CanvasOp::LineTo:
        target.Line(p[0].x, p[0].y, p[1].x, p[1].y);
        break;
    case CanvasOp::Rectangle:
        target.Rectangle(p[0].x, p[0].y, p[1].x, p[1].y);
        break;
    case CanvasOp::FillRect:
        target.FillRect(p[0].x, p[0].y, p[1].x, p[1].y);
        break;
    case CanvasOp::Ellipse:
        target.Ellipse(p[0].x, p[0].y, p[1].x, p[1].y);
        break;
    case CanvasOp::Polygon:
        target.Polygon(p);
        break;
    case CanvasOp::Polyline:
        target.Polyline(p);
        break;
    case CanvasOp::TextOut:
        target.TextOut(p[0].x, p[0].y, call.text);
        break;
    }
}

}  // namespace qvr::ui
