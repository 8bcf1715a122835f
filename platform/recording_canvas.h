// RecordingCanvas: a Canvas that keeps every drawing call with its points and
// the pen, brush and font in force, so tests check drawings call by call.
#pragma once

#include "platform/canvas.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvr::ui {

enum class CanvasOp { MoveTo, LineTo, Rectangle, FillRect, Ellipse, Polygon, Polyline, TextOut };

struct CanvasCall {
    CanvasOp op = CanvasOp::MoveTo;
    // MoveTo: the new position; LineTo: from and to; Rectangle, FillRect,
    // Ellipse: the two corners; Polygon, Polyline: its points; TextOut: the top-left.
    std::vector<Point> points;
    std::string text;  // TextOut only
    Pen pen;
    Brush brush;
    Font font;
};

// Text is measured with the real font metrics of Qt at the given resolution,
// so layouts computed from TextWidth and TextHeight match the screen (96) or
// a printer (e.g. 1200).
class RecordingCanvas final : public Canvas {
public:
    explicit RecordingCanvas(int dpi = 96) : dpi_(dpi) {}

    [[nodiscard]] const std::vector<CanvasCall>& Calls() const { return calls_; }
    [[nodiscard]] std::vector<CanvasCall> CallsOf(CanvasOp op) const;
    // The texts drawn, in order.
    [[nodiscard]] std::vector<std::string> Texts() const;
    // The first TextOut of exactly this text, or nullptr.
    [[nodiscard]] const CanvasCall* FindText(std::string_view text) const;
    // Hands the calls over and starts afresh (a printer's page break).
    [[nodiscard]] std::vector<CanvasCall> TakeCalls();
    void Clear() { calls_.clear(); }
    [[nodiscard]] int Dpi() const { return dpi_; }
    // Text measured on `canvas` (in this canvas's font), so a layout made
    // here is the one that canvas's device makes; nullptr: Qt's metrics at
    // the dpi.
    void MeasureOn(Canvas* canvas) { measure_ = canvas; }
    // Each call drawn at once on `canvas` instead of kept; nullptr: kept.
    void PassOn(Canvas* canvas) { passOn_ = canvas; }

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
    void PenMoved(Point to) override;

    void Record(CanvasOp op, std::vector<Point> points, std::string_view text = {});

    int dpi_;
    std::vector<CanvasCall> calls_;
    Canvas* measure_ = nullptr;
    Canvas* passOn_ = nullptr;
};

// Draws a recorded call on another canvas, in the pen, brush and font it was
// recorded with, so the calls of a page drawn again elsewhere give that
// canvas the same drawing calls in the same order.
void Replay(const CanvasCall& call, Canvas& target);

}  // namespace qvr::ui
