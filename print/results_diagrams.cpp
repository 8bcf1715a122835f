// The results diagrams: w and M through the nodes, Q as steps across the
// nodes' point forces, f as the load of the element above each node (drawn
// as -f, so a load towards the right lies left of the axis), each hatched
// from its axis to the curve at every node.
#include "print/results_diagrams.h"

#include "model/numbers.h"
#include "print/label_row.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qvr::print {

int DiagramPixel(double x) {
    constexpr double Far = 1.0e6;
    if (!(x > -Far)) return static_cast<int>(-Far);
    if (!(x < Far)) return static_cast<int>(Far);
    return static_cast<int>(x);
}

namespace {

enum Diagram { W, M, Q, F };

// One diagram's axis, scale (pixels per unit), grid step, enlarged maximum,
// and its outer grid lines once drawn.
struct Axis {
    int x0 = 0;
    double scale = 0;
    double tick = 0;
    double maximum = 0;
    int xLeft = 0;
    int xRight = 0;
    [[nodiscard]] int X(double value) const { return DiagramPixel(x0 + scale * value); }
};

class DiagramsDrawing {
public:
    DiagramsDrawing(ui::Canvas& canvas, const ResultsDiagramsFrame& frame, const ResultsStore& r, int nn,
                    const ResultsDiagramsStyle& style)
        : canvas_(canvas), frame_(frame), r_(r), nn_(nn), style_(style) {
        const GraphScales& g = frame.scales;
        axes_[W] = {frame.axis[W], g.xW, g.tickW, g.maxW};
        axes_[M] = {frame.axis[M], g.xM, g.tickM, g.maxM};
        axes_[Q] = {frame.axis[Q], g.xQ, g.tickQ, g.maxQ};
        axes_[F] = {frame.axis[F], g.xF, g.tickF, g.maxF};
    }

    void Draw(bool curves, bool pressure) {
        const int count = pressure ? 4 : 3;
        canvas_.pen = style_.axisPen;
        for (int d = 0; d < count; ++d) canvas_.Line(axes_[d].x0, frame_.top, axes_[d].x0, frame_.bottom);
        canvas_.pen = style_.pen;
        if (curves) NodeCurve(axes_[W], r_.w);
        Grid(axes_[W], 5, 3);
        if (curves) NodeCurve(axes_[M], r_.M);
        Grid(axes_[M], 3, 1);
        if (curves) ShearSteps();
        Grid(axes_[Q], 3, 1);
        DepthAxis();
        if (pressure) {
            if (curves) SoilPressure();
            Grid(axes_[F], 3, 1);
        }
        for (int d = 0; d < count; ++d)
            Label(DiagramNames[d], axes_[d].x0, axes_[d].x0 - style_.nameShift,
                  frame_.top - style_.labelRise);
        DrawLabels();
        DepthTicks();
    }

private:
    [[nodiscard]] int Y(double z) const { return DiagramPixel(frame_.top + frame_.scales.z * z); }
    [[nodiscard]] ui::Color HatchColor(bool negative) const {
        if (!style_.colors) return ui::clBlack;
        return negative ? ui::clRed : ui::clBlue;
    }
    [[nodiscard]] ui::Color CurveColor(ui::Color color) const {
        return style_.coloredCurves ? color : ui::clBlack;
    }

    // One curve with its hatching, collected and then drawn. Where the curve
    // takes its nodes' colours (paper) it covers its own hatch ends whatever
    // the order: the hatch lines go first, then the curve as one polyline for
    // each run of one colour (a curve of a thousand nodes is a handful of
    // strokes, not a thousand). A black curve over coloured hatching (the
    // screen) shows the order in the pixels where the two meet, so there each
    // node's hatch line follows the curve down to it, as it always has.
    class Curve {
    public:
        Curve(DiagramsDrawing& d, int x0) : d_(d), x0_(x0) {}
        void Start(int x, int y) { points_.push_back({x, y}); }
        // The curve on to (x, y) in the colour of a node's hatching.
        void To(int x, int y, ui::Color color) {
            points_.push_back({x, y});
            colors_.push_back(color);
        }
        // A hatch line to (x, y), after the curve so far.
        void Hatch(int x, int y, ui::Color color) { hatches_.push_back({x, y, color, points_.size() - 1}); }
        void Draw() {
            if (d_.style_.colors && !d_.style_.coloredCurves)
                NodeByNode();
            else
                Runs();
            d_.canvas_.pen.color = ui::clBlack;
        }

    private:
        struct HatchLine {
            int x = 0;
            int y = 0;
            ui::Color color;
            std::size_t after = 0;  // the point of the curve it follows
        };
        void Line(const HatchLine& h) {
            d_.canvas_.pen.color = h.color;
            d_.canvas_.Line(x0_, h.y, h.x, h.y);
        }
        void Runs() {
            ui::Canvas& canvas = d_.canvas_;
            for (const HatchLine& h : hatches_) Line(h);
            std::size_t first = 0;  // the segment a run starts with
            for (std::size_t k = 1; k <= colors_.size(); ++k) {
                const ui::Color color = d_.CurveColor(colors_[first]);
                if (k < colors_.size() && d_.CurveColor(colors_[k]) == color) continue;
                canvas.pen.color = color;
                canvas.Polyline(std::span(points_).subspan(first, k - first + 1));
                first = k;
            }
        }
        void NodeByNode() {
            ui::Canvas& canvas = d_.canvas_;
            auto hatch = hatches_.begin();
            canvas.MoveTo(points_[0].x, points_[0].y);
            for (std::size_t k = 1; k < points_.size(); ++k) {
                const ui::Point from = points_[k - 1];
                if (canvas.PenPos() != from) canvas.MoveTo(from.x, from.y);
                canvas.pen.color = d_.CurveColor(colors_[k - 1]);
                canvas.LineTo(points_[k].x, points_[k].y);
                for (; hatch != hatches_.end() && hatch->after == k; ++hatch) Line(*hatch);
            }
        }

        DiagramsDrawing& d_;
        int x0_;
        std::vector<ui::Point> points_;
        std::vector<ui::Color> colors_;  // of the segment ending at each point after the first
        std::vector<HatchLine> hatches_;
    };

    // w or M: from the top node through every node.
    void NodeCurve(const Axis& a, const double* v) {
        Curve curve(*this, a.x0);
        curve.Start(a.X(v[0]), frame_.top);
        for (int i = style_.hatchTopNode ? 0 : 1; i <= nn_; ++i) {
            const int x = a.X(v[i]);
            const int y = Y(r_.z[i]);
            const ui::Color color = HatchColor(v[i] < 0);
            curve.To(x, y, color);
            curve.Hatch(x, y, color);
        }
        curve.Draw();
    }
    // Steps: along each element from Q+ below the upper node to Q- above the
    // lower one, then across the node's point force.
    void ShearSteps() {
        const Axis& a = axes_[Q];
        Curve curve(*this, a.x0);
        curve.Start(a.X(r_.QPlus[0]), Y(r_.z[0]));
        for (int i = 1; i <= nn_; ++i) {
            const int y = Y(r_.z[i]);
            const int xMinus = a.X(r_.QMinus[i]);
            const ui::Color color = HatchColor(r_.QMinus[i] < 0);
            curve.To(xMinus, y, color);
            curve.To(a.X(r_.QPlus[i]), y, color);
            curve.Hatch(xMinus, y, color);
        }
        curve.Draw();
    }
    void SoilPressure() {
        const Axis& a = axes_[F];
        Curve curve(*this, a.x0);
        curve.Start(a.x0, frame_.top);
        for (int i = 1; i <= nn_; ++i) {
            const double f = ResultantSoilPressure(r_, i);
            const int x = a.X(-f);
            const int y = Y(r_.z[i]);
            const ui::Color color = HatchColor(f > 0);
            curve.To(x, y, color);
            curve.Hatch(x, y, color);
        }
        curve.Draw();
    }

    // Vertical lines every tick on both sides of the axis (with one line a
    // side, the half lines as well), horizontal ones every metre, at the top
    // and at the foot, and the values of the outer lines above them.
    void Grid(Axis& a, int width, int decimals) {
        const int lines = GridLineCount(a.tick, a.maximum);
        // k lines out from the axis, in the order of the products as ever,
        // so that every line falls on the same pixel.
        const auto right = [&](double k) { return DiagramPixel(a.x0 + k * a.scale * a.tick); };
        const auto left = [&](double k) { return DiagramPixel(a.x0 - k * a.scale * a.tick); };
        const auto vertical = [&](double k) {
            canvas_.Line(right(k), frame_.top, right(k), frame_.bottom);
            canvas_.Line(left(k), frame_.top, left(k), frame_.bottom);
        };
        for (int k = 1; k <= lines; ++k) vertical(k);
        if (lines == 1) vertical(0.5);
        a.xLeft = left(lines);
        a.xRight = right(lines);
        const double depth = r_.z[nn_];
        const int metres = depth > 0 ? static_cast<int>(std::floor(depth)) : 0;
        for (int j = 1; j <= metres; ++j) {
            const int y = DiagramPixel(frame_.top + j * frame_.scales.z);
            canvas_.Line(a.xLeft, y, a.xRight, y);
        }
        canvas_.Line(a.xLeft, frame_.top, a.xRight, frame_.top);
        canvas_.Line(a.xLeft, Y(depth), a.xRight, Y(depth));
        const double outer = lines * a.tick;
        const std::string high = Fixed(outer, width, decimals);
        const std::string low = Fixed(-outer, width + 1, decimals);
        const int y = frame_.top - style_.labelRise;
        const auto centredOn = [&](int x, const std::string& text) {
            const int width = canvas_.TextWidth(text);
            const int left = x - width / 2;
            // Kept a little inside the window's edges, never touching them.
            const int margin = canvas_.TextWidth(" ");
            return style_.labelsWithin > 0
                       ? std::clamp(left, margin, std::max(margin, style_.labelsWithin - width - margin))
                       : left;
        };
        Label(high, a.xRight, centredOn(a.xRight, high), y);
        Label(low, a.xLeft, centredOn(a.xLeft, low), y);
    }

    // The depth axis between the diagrams of M and Q: "0" at the top, the
    // depth of the foot at the bottom, an arrow down.
    void DepthAxis() {
        const int xm = (axes_[M].xRight + axes_[Q].xLeft) / 2;
        Label("0", xm, xm - style_.zeroShift, frame_.top - style_.zeroRise);
        const std::string foot = Concat(Fixed(r_.z[nn_], 5, 3), " m");
        canvas_.TextOut(xm - canvas_.TextWidth(foot) / 2, frame_.bottom - style_.footRise, foot);
        const int tip = frame_.bottom - style_.axisFootGap;
        const int w = style_.arrowHalfWidth;
        const int l = style_.arrowLength;
        canvas_.Line(xm, frame_.top + style_.axisTopGap, xm, tip);
        canvas_.Line(xm, tip, xm - w, tip - l);
        canvas_.Line(xm, tip, xm + w, tip - l);
    }

    // The layer boundaries and the levels on the depth axis, after the
    // other labels and clear of them: a tick and the depth to its right, a
    // heavier tick and the level's name to its left.
    void DepthTicks() {
        const int xm = (axes_[M].xRight + axes_[Q].xLeft) / 2;
        const int th = canvas_.TextHeight("W");
        const int tick = std::max(2, th / 4);
        canvas_.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
        for (const double z : frame_.boundaries) {
            if (z <= 0 || z >= r_.z[nn_]) continue;
            canvas_.pen = style_.pen;
            canvas_.Line(xm - tick, Y(z), xm + tick, Y(z));
            (void)board_.Write(canvas_, xm + tick, Y(z) - th / 2, Fixed(z, 1, 3));
        }
        for (const LevelMark& level : frame_.levels) {
            if (level.depth < 0 || level.depth > r_.z[nn_]) continue;
            canvas_.pen = style_.axisPen;
            canvas_.Line(xm - 2 * tick, Y(level.depth), xm + 2 * tick, Y(level.depth));
            canvas_.pen = style_.pen;
            const int width = canvas_.TextWidth(level.name);
            if (!board_.Write(canvas_, xm - 2 * tick - width, Y(level.depth) - th, level.name))
                (void)board_.Write(canvas_, xm - 2 * tick - width, Y(level.depth), level.name);
        }
    }

    void Label(std::string text, int anchor, int left, int y) {
        labels_.push_back(RowLabel{std::move(text), anchor, left, y, canvas_.font});
    }
    // Last, so that paper can move them clear of each other.
    void DrawLabels() {
        if (style_.spreadLabels) {
            for (const LabelBox& box :
                 DrawLabelRow(canvas_, std::move(labels_), style_.labelGap, style_.smallestLabel))
                board_.Keep(box);
            return;
        }
        for (const RowLabel& label : labels_) {
            canvas_.TextOut(label.left, label.y, label.text);
            canvas_.font = label.font;
            board_.Keep(LabelBox{label.left, label.y, label.left + canvas_.TextWidth(label.text),
                                 label.y + canvas_.TextHeight(label.text)});
        }
    }

    ui::Canvas& canvas_;
    const ResultsDiagramsFrame& frame_;
    const ResultsStore& r_;
    int nn_;
    const ResultsDiagramsStyle& style_;
    Axis axes_[4];
    std::vector<RowLabel> labels_;
    LabelBoard board_;
};

}  // namespace

void DrawResultsDiagrams(ui::Canvas& canvas, const ResultsDiagramsFrame& frame, const ResultsStore& results,
                         int elements, bool curves, bool pressure, const ResultsDiagramsStyle& style) {
    DiagramsDrawing(canvas, frame, results, elements, style).Draw(curves, pressure);
}

}  // namespace qvr::print
