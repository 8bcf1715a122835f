// The summary page. Per step: convergence and passes, the largest |w| (mm),
// |M| (kNm/m) and |Q| (kN/m) with their signs and depths, the passive
// resistance mobilised in front of the wall below that step's excavation and
// the anchor forces; then the envelope of w, M and Q over all steps.
#include "print/summary_report.h"

#include "engine/computation_results.h"
#include "engine/state.h"
#include "model/numbers.h"
#include "print/label_row.h"
#include "print/page_frame.h"
#include "print/pressure_diagram.h"
#include "print/results_print.h"
#include "results/graph_scales.h"
#include "results/min_length.h"
#include "results/step_overview.h"
#include "studies/study_parameters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace qvr::print {

namespace {

// The columns: heading, unit and the template whose width the column takes.
struct SummaryColumn {
    const char* heading;
    const char* unit;
    const char* width;
};
constexpr SummaryColumn Columns[] = {
    {"Step", "", "Step "},
    {"Conv.", "", "Conv. "},
    {"Passes", "", "Passes "},
    {"max |w|", "(mm)", "max |w| "},
    {"sign", "", "sign "},
    {"at z", "(m)", "123.123 "},
    {"max |M|", "(kNm/m)", "12345.12 "},
    {"sign", "", "sign "},
    {"at z", "(m)", "123.123 "},
    {"max |Q|", "(kN/m)", "12345.12 "},
    {"sign", "", "sign "},
    {"at z", "(m)", "123.123 "},
    {"Exc.", "(m)", "123.123 "},
    {"Side", "", "Side "},
    {"Passive", "(%)", "Passive "},
    {"Ratio", "(-)", "Ratio   "},
    {"F(Kp)", "(-)", "F(Kp)   "},
    {"Anchor forces", "(kN/m at m)", ""},
};
constexpr int ColumnCount = static_cast<int>(std::size(Columns));

std::string Sign(double value, int decimals) {
    // A value that prints as zero has no sign worth a column.
    return std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? std::string("") : value < 0 ? "-" : "+";
}

void AddExtreme(std::vector<std::string>& row, const NodeExtreme& e, double unit, int width, int decimals) {
    row.push_back(Fixed(std::abs(unit * e.value), width, decimals));
    row.push_back(Sign(unit * e.value, decimals));
    row.push_back(Fixed(e.z, 7, 3));
}

// The column of the factor on Kp, filled only on request (it computes the
// problem some fifteen times a step).
constexpr int FactorOnKpColumn = 16;

std::vector<std::string> StepRow(const PrintContext& context, int step, bool factorOnKp) {
    const ComputationResults& kept = *context.kept;
    const StepSummary& s = kept.summary.steps[step];
    std::vector<std::string> row{Int(step, 3), s.converged ? "yes" : "no", Int(s.passes, 3)};
    if (!kept.Has(step)) {
        row.push_back(NoResultsLine(kept.summary, step));
        return row;
    }
    const StepResults& r = kept.Step(step);
    const StepExtremes e = FindStepExtremes(r, r.NN);
    AddExtreme(row, e.w, 1000, 7, 2);
    AddExtreme(row, e.M, 1, 8, 2);
    AddExtreme(row, e.Q, 1, 8, 2);
    const PassiveReserve passive = FindPassiveReserve(context.problem, r, step);
    if (passive.any) {
        row.push_back(Fixed(passive.depth, 7, 3));
        row.emplace_back(passive.side == Side::Left ? "L" : "R");
        row.push_back(FixedSignless0(passive.Share(), 6, 1));
        row.push_back(passive.HasFactor() ? FixedSignless0(passive.Factor(), 6, 2) : std::string("-"));
    } else {
        row.insert(row.end(), {"-", "", "-", "-"});
    }
    if (factorOnKp) {
        const PassiveFactor onKp = FindPassiveFactor(context.problem, step);
        row.push_back(!onKp.found    ? std::string("-")
                      : onKp.bounded ? FixedSignless0(onKp.factor, 6, 2)
                                     : Concat(">", FixedSignless0(MaxPassiveFactor, 1, 0)));
    }
    std::string anchors;
    for (int j = 0; j <= context.problem.General.NL; ++j) {
        if (!s.hasAnchor[j]) continue;
        if (!anchors.empty()) anchors += ", ";
        anchors += Concat(FixedSignless0(s.anchorForce[j], 1, 2), " at ",
                          Fixed(context.problem.Geometry.Z[j], 1, 3));
    }
    row.push_back(anchors.empty() ? std::string("-") : anchors);
    return row;
}

// One diagram of the envelope: its two bounds against depth.
struct EnvelopeCurve {
    const char* name;
    const char* unit;
    double factor;  // to the printed unit
    const double* smallest;
    const double* largest;
};

int Trunc(double v) {
    return static_cast<int>(std::trunc(v));
}

// The envelope over all steps: three diagrams (w, M, Q), each with the
// smallest and the largest value of every node as two curves around the
// axis of zero, and the extremes of both below.
int PrintEnvelope(PrintContext& context, int y) {
    const int nn = context.problem.General.NN;
    auto envelope = std::make_unique<Envelope>();
    if (!BuildEnvelope(*context.kept, context.problem.General.NT, nn, *envelope)) return y;
    ui::Canvas& canvas = context.canvas();
    const int pw = context.PageWidth(), ph = context.PageHeight();
    const int h = context.LineHeight();
    const int gh = Trunc(0.24 * ph);
    if (y > ph - gh - 8 * h) y = PrintPageFrame(context, y);
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, "Envelope of all Steps :");
    context.TextFont();
    const int th = canvas.TextHeight("W");
    const int y0 = y + 3 * h, yb = y0 + gh;
    const double depth = envelope->z[nn];
    const auto yOf = [&](double z) { return depth > 0 ? Trunc(y0 + gh * z / depth) : y0; };

    const EnvelopeCurve curves[] = {
        {"w", "mm", 1000, envelope->wMin, envelope->wMax},
        {"M", "kNm/m", 1, envelope->MMin, envelope->MMax},
        {"Q", "kN/m", 1, envelope->QMin, envelope->QMax},
    };
    const int width = Trunc(0.9 * pw) / 3;  // of each diagram
    const ui::Pen smallestPen{context.colors ? ui::clRed : ui::clBlack, context.Pen().width * 2,
                              context.colors ? ui::PenStyle::Solid : ui::PenStyle::Dash};
    const ui::Pen largestPen{context.colors ? ui::clBlue : ui::clBlack, context.Pen().width * 2};
    std::vector<ui::Point> points(static_cast<std::size_t>(nn) + 1);
    LabelBoard board;
    canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
    // Depths at the top, every layer boundary and the foot, left of the first
    // diagram, each clear of the one above.
    canvas.pen = context.Pen();
    for (int j = 0; j <= context.problem.General.NL; ++j) {
        const double z = std::min(context.problem.Geometry.Z[j], depth);
        (void)board.Write(canvas, u, yOf(z) - th / 2, Concat(Fixed(z, 1, 3), " m"));
    }
    // The levels that matter: the final excavation and every anchor.
    const std::vector<LevelMark> marks = StepLevelMarks(context.problem, context.problem.General.NT);
    for (int k = 0; k < 3; ++k) {
        const EnvelopeCurve& c = curves[k];
        const int axis = u + width / 2 + k * width;
        const int half = Trunc(0.45 * width);
        double reach = 0;
        int low = 0, high = 0;  // nodes of the smallest and the largest value
        for (int i = 0; i <= nn; ++i) {
            reach = std::max({reach, std::abs(c.smallest[i]), std::abs(c.largest[i])});
            if (c.smallest[i] < c.smallest[low]) low = i;
            if (c.largest[i] > c.largest[high]) high = i;
        }
        const double scale = reach > 0 ? 0.4 * width / reach : 0;  // pixels per unit
        // The value scale: grid lines every tick of the printed unit, the
        // outer ones and the axis labelled above the frame.
        canvas.pen = context.Pen(ui::Color{200, 200, 200});
        if (scale > 0) {
            const double edge = c.factor * half / scale;  // printed units at the frame's edge
            const double tick = GridStep(edge);
            const int lines = tick > 0 ? static_cast<int>(std::floor(edge / tick + 1e-9)) : 0;
            const auto xOf = [&](double printed) { return Trunc(axis + scale * printed / c.factor); };
            for (int n = 1; n <= lines; ++n)
                for (const int sign : {-1, 1}) {
                    canvas.MoveTo(xOf(sign * n * tick), y0);
                    canvas.LineTo(xOf(sign * n * tick), yb);
                }
            const int decimals = tick < 1 ? (tick < 0.1 ? 2 : 1) : 0;
            (void)board.Write(canvas, axis - canvas.TextWidth("0") / 2, y0 - th - th / 2, "0");
            for (const int sign : {-1, 1}) {
                if (lines == 0) break;
                const std::string text = Fixed(sign * lines * tick, 1, decimals);
                (void)board.Write(canvas, xOf(sign * lines * tick) - canvas.TextWidth(text) / 2,
                                  y0 - th - th / 2, text);
            }
        }
        // The layer boundaries across the diagram.
        for (int j = 1; j < context.problem.General.NL; ++j) {
            const int yj = yOf(std::min(context.problem.Geometry.Z[j], depth));
            canvas.MoveTo(axis - half, yj);
            canvas.LineTo(axis + half, yj);
        }
        canvas.pen = context.Pen(ui::clBlack, 3);
        canvas.MoveTo(axis, y0);
        canvas.LineTo(axis, yb);
        canvas.pen = context.Pen(ui::Color{128, 128, 128});
        canvas.MoveTo(axis - half, y0);
        canvas.LineTo(axis + half, y0);
        canvas.MoveTo(axis - half, yb);
        canvas.LineTo(axis + half, yb);
        for (const bool largest : {false, true}) {
            const double* values = largest ? c.largest : c.smallest;
            for (int i = 0; i <= nn; ++i)
                points[static_cast<std::size_t>(i)] = {Trunc(axis + scale * values[i]), yOf(envelope->z[i])};
            canvas.pen = largest ? largestPen : smallestPen;
            canvas.Polyline(points);
        }
        // A short heavy tick across the axis at each level, named beside the first.
        for (const LevelMark& mark : marks) {
            const int ym = yOf(std::min(mark.depth, depth));
            canvas.pen = context.Pen(ui::clBlack, 6);
            canvas.MoveTo(axis - th / 2, ym);
            canvas.LineTo(axis + th / 2, ym);
            canvas.pen = context.Pen();
            if (k == 0 && !board.Write(canvas, axis + th / 2, ym - th, mark.name))
                (void)board.Write(canvas, axis + th / 2, ym, mark.name);
        }
        canvas.pen = context.Pen();
        canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
        const std::string name = Concat(c.name, " (", c.unit, ")");
        (void)board.Write(canvas, axis - canvas.TextWidth(name) / 2, y0 - 2 * th - th / 2, name);
        const std::string lowText = Concat("smallest ", FixedSignless0(c.factor * c.smallest[low], 1, 2),
                                           " at ", Fixed(envelope->z[low], 1, 3), " m");
        const std::string highText = Concat("largest ", FixedSignless0(c.factor * c.largest[high], 1, 2),
                                            " at ", Fixed(envelope->z[high], 1, 3), " m");
        canvas.TextOut(axis - canvas.TextWidth(lowText) / 2, yb + th, lowText);
        canvas.TextOut(axis - canvas.TextWidth(highText) / 2, yb + 2 * th, highText);
    }
    // Legend.
    int x = u;
    const int sample = 3 * th;
    const int legendY = yb + 4 * th;
    for (const bool largest : {true, false}) {
        canvas.pen = largest ? largestPen : smallestPen;
        canvas.MoveTo(x, legendY + th / 2);
        canvas.LineTo(x + sample, legendY + th / 2);
        const std::string text = Concat(largest ? "largest" : "smallest", " value of ", Int(envelope->steps),
                                        envelope->steps == 1 ? " step" : " steps");
        canvas.TextOut(x + sample + th / 2, legendY, text);
        x += sample + th + canvas.TextWidth(text) + 2 * th;
    }
    canvas.pen = context.Pen();
    return legendY + 3 * h;
}

int PrintMinimumLength(PrintContext& context, int y, int h) {
    const auto found = std::make_unique<MinimumLengthResult>(FindMinimumLength(context.problem));
    y = PageTest(context, y, h);
    context.TitleFont();
    context.canvas().TextOut(context.state.PrintUnit, y, "Minimum Length :");
    context.TextFont();
    y += h;
    const std::string report = MinimumLengthReport(context.problem, *found);
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = report.find('\n', start);
        const std::string line =
            report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        y = NextLine(context, y, h);
        context.canvas().TextOut(context.state.PrintUnit, y, line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return y + 2 * h;
}

}  // namespace

std::string FaultLine(const ComputationSummary& summary) {
    return Concat("No results: ", summary.Message(), " in ", summary.FaultPlace());
}

int PrintSummary(PrintContext& context, int y, bool minimumLength) {
    y = PrintPageFrame(context, y);
    const int h = context.LineHeight();
    ui::Canvas& canvas = context.canvas();
    const int u = context.state.PrintUnit;
    canvas.TextOut(u, y, SummaryTitle);
    context.TextFont();
    y += 2 * h;
    if (context.kept == nullptr) {
        canvas.TextOut(u, y, "No results in memory: compute the problem first.");
        return context.PageHeight();
    }
    if (!context.kept->summary.Completed()) {
        // A wall that does not stand: say why instead of figures.
        context.TitleFont();
        canvas.TextOut(u, y, FaultLine(context.kept->summary));
        context.TextFont();
        y += 2 * h;
        if (minimumLength) PrintMinimumLength(context, y, h);
        return context.PageHeight();
    }
    // The factor on Kp comes with the shortest wall, on request: both search
    // by computing the problem again and again.
    const bool factorOnKp = minimumLength;
    std::vector<const SummaryColumn*> columns;
    for (int k = 0; k < ColumnCount; ++k)
        if (factorOnKp || k != FactorOnKpColumn) columns.push_back(&Columns[k]);
    std::vector<int> x{u};
    for (std::size_t k = 1; k < columns.size(); ++k)
        x.push_back(x.back() + canvas.TextWidth(columns[k - 1]->width));
    canvas.TextOut(u, y,
                   "max: the largest magnitude of the step, its sign in the next column; Exc., Side: the "
                   "step's own excavation and the side dug;");
    y += h;
    canvas.TextOut(u, y,
                   "Passive: the passive resistance mobilised on that side below it, as a share of what is "
                   "available; Ratio: available / mobilised force there;");
    y += h;
    canvas.TextOut(u, y,
                   "the mobilised force includes the at-rest part, so Ratio is a ratio of resultants, not a "
                   "factor of safety on Kp.");
    if (factorOnKp) {
        y += h;
        canvas.TextOut(
            u, y,
            "F(Kp): the factor on Kp (of every layer, on both sides: Kp / F) at which the step stops "
            "standing.");
    }
    y += 2 * h;
    for (std::size_t k = 0; k < columns.size(); ++k) canvas.TextOut(x[k], y, columns[k]->heading);
    y += h;
    for (std::size_t k = 0; k < columns.size(); ++k) canvas.TextOut(x[k], y, columns[k]->unit);
    for (int step = 1; step <= context.problem.General.NT; ++step) {
        y = NextLine(context, y, h);
        const std::vector<std::string> row = StepRow(context, step, factorOnKp);
        for (std::size_t k = 0; k < row.size(); ++k) canvas.TextOut(x[k], y, row[k]);
    }
    y += 3 * h;
    y = PrintEnvelope(context, y);
    if (minimumLength) y = PrintMinimumLength(context, y, h);
    // The summary keeps its sheet to itself, so it can be filed on its own:
    // whatever follows starts a new page.
    return context.PageHeight();
}

PassiveFactor FindPassiveFactor(const ProblemData& problem, int step) {
    PassiveFactor result;
    if (step < 1 || step > problem.General.NT) return result;
    auto copy = std::make_unique<ProblemData>();
    auto engine = std::make_unique<EngineState>();
    ComputationObserver quiet;
    const study::Parameter kp{false, property::Kp, 0};
    const auto stands = [&](double factor) {
        *copy = problem;
        copy->General.NT = step;  // the steps after it do not count
        const study::Factor divide{kp, 1 / factor};
        study::ApplyFactors(*copy, {&divide, 1});
        ++result.computations;
        const ComputationSummary summary = RunComputation(*copy, *engine, quiet);
        return summary.Completed() && summary.AllConverged(step);
    };
    if (!stands(1)) return result;
    result.found = true;
    // Bracket: from 1 up, each factor about 1.6 times the last.
    double good = 1, bad = 0;
    for (const double f : {1.25, 1.5, 2.0, 3.0, 5.0, 8.0, 13.0, 21.0, 34.0, 55.0, MaxPassiveFactor}) {
        if (!stands(f)) {
            bad = f;
            break;
        }
        good = f;
    }
    if (bad == 0) {
        result.bounded = false;
        result.factor = good;
        return result;
    }
    while (bad - good > PassiveFactorTolerance) {
        const double mid = 0.5 * (good + bad);
        (stands(mid) ? good : bad) = mid;
    }
    result.factor = good;
    return result;
}

}  // namespace qvr::print
