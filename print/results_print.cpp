// Printed results tables and diagrams. The diagrams are those of the graphs
// window, in the style of paper, to the printer scales of GraphScales.
#include "print/results_print.h"

#include "engine/computation_results.h"
#include "model/numbers.h"
#include "platform/dialogs.h"
#include "print/page_frame.h"
#include "print/results_diagrams.h"
#include "results/output_datafile.h"

#include <cmath>
#include <utility>
#include <vector>

namespace qvr::print {

namespace {

// The sign conventions of the diagrams, in a line under their maxima.
constexpr const char* DiagramSigns =
    "w, f positive to the right; M positive with tension on the right; Q positive to the right on a lower "
    "face; -f: f mirrored";
constexpr const char* DiagramSignsWithoutPressure =
    "w positive to the right; M positive with tension on the right; Q positive to the right on a lower face";

// Reads the step's output datafile into the store. Returns why the step has
// no results of this computation, empty when it has them: a step that did
// not converge or whose file could not be written, or a file that cannot be
// read (its message is shown too). Results are never printed from whatever
// the store held before.
std::string ReadStep(PrintContext& context, int step) {
    if (context.outputs != nullptr) {
        const std::string_view why = NoResultsReason(context.outputs->outcome[step]);
        if (!why.empty()) return std::string(why);
    }
    const OutputReadResult read =
        ReadStepResults(context.problem, step, context.results, context.folder, context.resultsInMemory);
    if (read.ok) return {};
    context.dialogs.MessageBox(UnableToReadMessage, ui::MessageKind::Error);
    std::string_view why = read.message;
    while (!why.empty() && why.back() == '\n') why.remove_suffix(1);
    return std::string(why);
}

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

std::string NoResultsLine(const ComputationSummary& summary, int step) {
    const StepSummary& s = summary.steps[step];
    std::string_view why = "the step was not computed";
    if (!summary.Completed() && summary.faultStep == step)
        why = "the computation stopped at a floating-point fault";
    else if (s.computed && !s.converged)
        why = "no convergence in 25 iterations";
    return Concat("No results of step ", Int(step), ": ", why);
}

int PrintNoResults(PrintContext& context, int y, std::string_view line) {
    const int th = context.LineHeight();
    if (y > context.PageHeight() - 11 * th || y == 0) y = PrintPageFrame(context, y);
    context.TitleFont();
    context.canvas().TextOut(context.state.PrintUnit, y, line);
    context.TextFont();
    return y + 2 * th;
}

int PrintNoResults(PrintContext& context, int y, int step) {
    const ComputationSummary none;
    return PrintNoResults(context, y, NoResultsLine(context.kept ? context.kept->summary : none, step));
}

int PrintResultsTable(PrintContext& context, int y, int step) {
    if (const std::string why = ReadStep(context, step); !why.empty())
        return PrintNoResults(context, y, Concat(NoResultsCaption, Int(step), ": ", why));
    ui::Canvas& canvas = context.canvas();
    const int ph = context.PageHeight();
    const int th = context.LineHeight();
    if (y > ph - 11 * th || y == 0) y = PrintPageFrame(context, y);
    context.TitleFont();
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, Concat("Results after Step ", Int(step), " :"));

    context.TextFont();
    const int xi = u + canvas.TextWidth("99999");
    const int xz = xi + canvas.TextWidth("9999");
    const int c = canvas.TextWidth("123456.123456");
    const int xw = xz + c, xM = xw + c, xQm = xM + c, xQp = xQm + c, xF = xQp + c, xf = xF + c;
    const int d = canvas.TextWidth("9999");
    const int e = d / 2;

    y += 2 * th;
    if (y + 3 * th > ph - th) y = PrintPageFrame(context, y);
    canvas.TextOut(xi, y, "i");
    canvas.TextOut(xz + d, y, "  z");
    canvas.TextOut(xw + d, y, "  w");
    canvas.TextOut(xM + d, y, "M");
    canvas.TextOut(xQm + d, y, "Q-");
    canvas.TextOut(xQp + d, y, "Q+");
    canvas.TextOut(xF + d, y, " F");
    canvas.TextOut(xf + d, y, " f");
    y += th;
    canvas.TextOut(xz + d, y, "(m)");
    canvas.TextOut(xw + d, y, " (m)");
    // Per metre of wall, as everywhere else (the Maxima line, the input data).
    canvas.TextOut(xM + e, y, " (kNm/m)");
    canvas.TextOut(xQm + e, y, "   (kN/m)");
    canvas.TextOut(xQp + e, y, "   (kN/m)");
    canvas.TextOut(xF + e, y, "   (kN/m)");
    canvas.TextOut(xf + e, y, " (kN/m²)");

    const ResultsStore& r = context.results;
    for (int i = 0; i <= context.problem.General.NN; ++i) {
        y = NextLine(context, y, th);  // continues below the next frame, without headings
        canvas.TextOut(xi, y, Int(i, 3));
        canvas.TextOut(xz, y, Fixed(r.z[i], 12, 3));
        canvas.TextOut(xw, y, Fixed(r.w[i], 12, 6));
        canvas.TextOut(xM, y, Fixed(r.M[i], 12, 6));
        canvas.TextOut(xQm, y, Fixed(r.QMinus[i], 12, 6));
        canvas.TextOut(xQp, y, Fixed(r.QPlus[i], 12, 6));
        canvas.TextOut(xF, y, Fixed(r.QPlus[i] - r.QMinus[i], 12, 6));
        canvas.TextOut(xf, y, Fixed(ResultantSoilPressure(r, i), 12, 6));
    }
    return y + 2 * th;
}

int PrintResultsGraphs(PrintContext& context, const GraphScales& scales, int y, int step) {
    if (const std::string why = ReadStep(context, step); !why.empty())
        return PrintNoResults(context, y, Concat(NoResultsCaption, Int(step), ": ", why));
    return PrintDiagrams(context, scales, context.results, y, Concat("Results after Step ", Int(step), " :"),
                         true, step);
}

int PrintDiagrams(PrintContext& context, const GraphScales& scales, const ResultsStore& r, int y,
                  std::string_view title, bool withPressure, int step) {
    ui::Canvas& canvas = context.canvas();
    const int pw = context.PageWidth(), ph = context.PageHeight();
    const int p = Trunc(0.9 * pw);
    context.state.PrintUnit = pw / 20;
    context.TitleFont();
    const int a = canvas.TextWidth("a") / 2;
    const int th = canvas.TextHeight("W");
    const int gh = Trunc(0.24 * ph);
    if (y > ph - gh - 4 * th || y == 0) y = PrintPageFrame(context, y);
    context.TitleFont();
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, title);
    context.TextFont();

    const int nn = context.problem.General.NN;
    ResultsDiagramsFrame frame;
    for (int d = 0; d < 4; ++d) frame.axis[d] = (2 * d + 1) * p / 8 + u;
    frame.top = y + 3 * th;
    frame.bottom = Trunc(frame.top + scales.z * r.z[nn]);
    frame.scales = scales;
    for (int j = 1; j < context.problem.General.NL; ++j)
        frame.boundaries.push_back(context.problem.Geometry.Z[j]);
    if (step > 0) frame.levels = StepLevelMarks(context.problem, step);
    ResultsDiagramsStyle style;
    style.axisPen = context.Pen(ui::clBlack, 6);
    style.pen = context.Pen();
    style.colors = style.coloredCurves = context.colors;
    style.hatchTopNode = true;
    style.labelRise = th;
    style.nameShift = a;
    style.zeroRise = th / 3;
    style.zeroShift = canvas.TextWidth("0") / 2;
    style.footRise = th / 3;
    style.axisTopGap = style.axisFootGap = 2 * th / 3;
    style.arrowHalfWidth = th / 8;
    style.arrowLength = th / 2;
    // The labels stand where they are asked to unless they would run into
    // each other: then they move apart along the row, each still touching
    // its line, and get smaller where even that is not enough.
    style.spreadLabels = true;
    style.labelGap = a;
    style.smallestLabel = context.fonts.text.height - 3;
    DrawResultsDiagrams(canvas, frame, r, nn, true, withPressure, style);

    Extreme extremeW, extremeM, extremeQ, extremeF;
    for (int i = 0; i <= nn; ++i) extremeW.Add(r.w[i]), extremeM.Add(r.M[i]);
    for (int i = 1; i <= nn; ++i) {
        extremeQ.Add(r.QMinus[i]);
        extremeQ.Add(r.QPlus[i]);
        extremeF.Add(ResultantSoilPressure(r, i));
    }
    const int yMax = frame.bottom + th;
    canvas.TextOut(u, yMax, "Maxima :");
    canvas.TextOut(frame.axis[0] - 10 * a, yMax, Concat(Fixed(extremeW.Value(), 12, 6), " m"));
    canvas.TextOut(frame.axis[1] - 10 * a, yMax, Concat(Fixed(extremeM.Value(), 12, 6), " kNm/m"));
    canvas.TextOut(frame.axis[2] - 10 * a, yMax, Concat(Fixed(extremeQ.Value(), 12, 6), " kN/m"));
    if (withPressure)
        canvas.TextOut(frame.axis[3] - 10 * a, yMax, Concat(Fixed(-extremeF.Value(), 12, 6), " kN/m²"));
    canvas.TextOut(u, yMax + th, withPressure ? DiagramSigns : DiagramSignsWithoutPressure);
    return frame.bottom + 3 * th;
}

}  // namespace qvr::print
