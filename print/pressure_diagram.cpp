// Earth pressures: element e holds its stresses from z[e] to z[e+1], so each
// curve is a staircase of one vertical stroke an element.
#include "print/pressure_diagram.h"

#include "model/numbers.h"
#include "results/graph_scales.h"
#include "results/step_overview.h"

#include <algorithm>
#include <cmath>

namespace qvr::print {

namespace {

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// The staircase of one side's values: a vertical stroke over each element
// and a horizontal step to the next one.
void Staircase(ui::Canvas& canvas, const StepResults& r, const double* values, int wall, int direction,
               double scale, const auto& y) {
    for (int e = 0; e < r.NN; ++e) {
        const int x = Trunc(wall + direction * scale * values[e]);
        if (e == 0)
            canvas.MoveTo(x, y(r.z[0]));
        else
            canvas.LineTo(x, y(r.z[e]));
        canvas.LineTo(x, y(r.z[e + 1]));
    }
}

}  // namespace

PressureColors PressureDiagramColors(bool colors) {
    if (colors)
        return PressureColors{ui::clRed, ui::clBlue, ui::clBlack, ui::Color{255, 214, 170},
                              ui::Color{176, 216, 255}};
    return PressureColors{ui::clBlack, ui::clBlack, ui::clBlack, ui::Color{224, 224, 224},
                          ui::Color{176, 176, 176}};
}

double PressureScale(int width, double largest) {
    return largest > 0 ? 0.45 * width / largest : 0;
}

void DrawEarthPressures(ui::Canvas& canvas, int left, int top, int right, int bottom, const StepResults& r,
                        double scale, const PressureDiagramStyle& style) {
    const PressureColors colors = PressureDiagramColors(style.colors);
    const int wall = (left + right) / 2;
    const double depth = r.NN > 0 ? r.z[r.NN] : 0;
    const auto y = [&](double z) { return depth > 0 ? Trunc(top + (bottom - top) * z / depth) : top; };
    canvas.font = style.font;
    const int th = canvas.TextHeight("W");

    // Grid: a vertical line every grid step of kPa on both sides, labelled above the top.
    const double reach = scale > 0 ? (right - wall) / scale : 0;  // kPa at the edge
    if (reach > 0) {
        const double tick = GridStep(reach);
        const int lines = static_cast<int>(std::floor(reach / tick + 1e-9));
        canvas.pen = ui::Pen{ui::Color{192, 192, 192}, style.thin};
        for (int k = 1; k <= lines; ++k) {
            for (const int direction : {-1, 1}) {
                const int x = Trunc(wall + direction * k * tick * scale);
                canvas.MoveTo(x, top);
                canvas.LineTo(x, bottom);
            }
        }
        canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
        const int step = std::max(1, lines / 2);  // about two labels a side
        for (int k = step; k <= lines; k += step) {
            const std::string label = Fixed(k * tick, 1, tick < 1 ? 1 : 0);
            for (const int direction : {-1, 1}) {
                const int x = Trunc(wall + direction * k * tick * scale);
                canvas.TextOut(x - canvas.TextWidth(label) / 2, top - th, label);
            }
        }
        canvas.TextOut(wall - canvas.TextWidth("0") / 2, top - th, "0");
        const std::string unit = "kPa";
        canvas.TextOut(right - canvas.TextWidth(unit), top - 2 * th, unit);
    }
    // Depth lines every whole metre.
    canvas.pen = ui::Pen{ui::Color{192, 192, 192}, style.thin};
    for (int m = 1; m <= static_cast<int>(std::floor(depth)); ++m) {
        canvas.MoveTo(left, y(m));
        canvas.LineTo(right, y(m));
    }

    for (const Side side : {Side::Left, Side::Right}) {
        const int direction = side == Side::Left ? -1 : 1;
        const SideStresses& s = r.Sides[Index(side)];
        // The plastic zones: the area between the wall and the stress.
        canvas.pen = ui::Pen{ui::clBlack, 1, ui::PenStyle::Clear};
        for (int e = 0; e < r.NN; ++e) {
            const SoilState state = StateOf(s, e);
            if (state == SoilState::Elastic) continue;
            canvas.brush = ui::Brush{state == SoilState::Active ? colors.activeZone : colors.passiveZone,
                                     ui::BrushStyle::Solid};
            const int x = Trunc(wall + direction * scale * s.Stress[e]);
            canvas.FillRect(std::min(wall, x), y(r.z[e]), std::max(wall, x) + 1, y(r.z[e + 1]));
        }
        canvas.pen =
            ui::Pen{colors.active, style.thin, style.colors ? ui::PenStyle::Solid : ui::PenStyle::Dash};
        Staircase(canvas, r, s.Active, wall, direction, scale, y);
        canvas.pen =
            ui::Pen{colors.passive, style.thin, style.colors ? ui::PenStyle::Solid : ui::PenStyle::Dot};
        Staircase(canvas, r, s.Passive, wall, direction, scale, y);
        canvas.pen = ui::Pen{colors.stress, style.thick};
        Staircase(canvas, r, s.Stress, wall, direction, scale, y);
    }
    canvas.pen = ui::Pen{ui::clBlack, style.wall};
    canvas.MoveTo(wall, top);
    canvas.LineTo(wall, bottom);
    canvas.pen = ui::Pen{ui::clBlack, style.thin};
    canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
    canvas.TextOut(left, top + th / 2, SideCaption(Side::Left));
    canvas.TextOut(right - canvas.TextWidth(SideCaption(Side::Right)), top + th / 2,
                   SideCaption(Side::Right));
    const std::string foot = Concat(Fixed(depth, 5, 3), " m");
    canvas.TextOut(wall + th / 2, bottom - th, foot);
}

}  // namespace qvr::print
