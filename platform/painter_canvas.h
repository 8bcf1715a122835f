// QPainterCanvas: the Canvas on a Qt paint device (a window, a picture, a
// printer page), drawn through a QPainter.
#pragma once

#include "platform/canvas.h"

class QFont;
class QPainter;
class QPaintDevice;

namespace qvr::ui {

// Draws on the painter given to Begin until End; outside that it only
// measures text (so a printer's fonts can be measured before its job starts).
// The pen, brush and font survive Begin and End.
class QPainterCanvas final : public Canvas {
public:
    // device: where text is measured; dpi: the resolution fonts are sized for
    // (96 for windows and pictures, so font heights are screen pixels).
    QPainterCanvas(QPaintDevice* device, int dpi);

    void Begin(QPainter* painter) { painter_ = painter; }
    void End() { painter_ = nullptr; }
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
    void ApplyBrush();

    QPaintDevice* device_;
    int dpi_;
    QPainter* painter_ = nullptr;
};

}  // namespace qvr::ui
