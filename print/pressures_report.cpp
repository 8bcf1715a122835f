// Earth pressures on paper: the diagram of print/pressure_diagram a third of
// a page high, all steps to the scale of the largest passive limit of all.
#include "print/pressures_report.h"

#include "engine/computation_results.h"
#include "model/numbers.h"
#include "print/page_frame.h"
#include "print/pressure_diagram.h"
#include "print/results_print.h"
#include "results/step_overview.h"

#include <cmath>

namespace qvr::print {

int DrawPressureLegend(ui::Canvas& canvas, int x, int y, int sample, int thin, int thick, bool colors) {
    const PressureColors c = PressureDiagramColors(colors);
    const int th = canvas.TextHeight("W");
    const int mid = y + th / 2;
    const struct {
        const char* name;
        ui::Pen pen;
        bool zone;
        ui::Color shade;
    } entries[] = {
        {"active limit",
         ui::Pen{c.active, thin, colors ? ui::PenStyle::Solid : ui::PenStyle::Dash},
         false,
         {}},
        {"passive limit",
         ui::Pen{c.passive, thin, colors ? ui::PenStyle::Solid : ui::PenStyle::Dot},
         false,
         {}},
        {"mobilised stress", ui::Pen{c.stress, thick}, false, {}},
        {"plastic (active)", ui::Pen{}, true, c.activeZone},
        {"plastic (passive)", ui::Pen{}, true, c.passiveZone},
    };
    for (const auto& e : entries) {
        if (e.zone) {
            canvas.brush = ui::Brush{e.shade, ui::BrushStyle::Solid};
            canvas.FillRect(x, y + th / 4, x + sample, y + th - th / 4);
        } else {
            canvas.pen = e.pen;
            canvas.MoveTo(x, mid);
            canvas.LineTo(x + sample, mid);
        }
        canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
        canvas.TextOut(x + sample + sample / 4, y, e.name);
        x += sample + sample / 2 + canvas.TextWidth(e.name);
    }
    return y + th;
}

int PrintEarthPressures(PrintContext& context, int y, int step) {
    if (context.kept == nullptr || !context.kept->Has(step)) return PrintNoResults(context, y, step);
    ui::Canvas& canvas = context.canvas();
    const int pw = context.PageWidth(), ph = context.PageHeight();
    const int th = context.LineHeight();
    const int gh = static_cast<int>(0.3 * ph);
    if (y > ph - gh - 8 * th || y == 0) y = PrintPageFrame(context, y);
    context.TitleFont();
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, Concat("Earth Pressures after Step ", Int(step), " :"));
    context.TextFont();
    const int top = y + 4 * th, bottom = top + gh;
    const int left = u, right = pw - u;
    const double scale =
        PressureScale(right - left, LargestPassiveLimit(*context.kept, context.problem.General.NT));
    PressureDiagramStyle style{context.Pen().width, context.Pen(ui::clBlack, 3).width,
                               context.Pen(ui::clBlack, 6).width, context.colors, context.fonts.text};
    DrawEarthPressures(canvas, left, top, right, bottom, context.kept->Step(step), scale, style);
    const int legend =
        DrawPressureLegend(canvas, left, bottom + th, 2 * th, style.thin, style.thick, context.colors);
    canvas.pen = context.Pen();
    canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
    return legend + 2 * th;
}

}  // namespace qvr::print
