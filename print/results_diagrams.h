// The four results diagrams of a step (displacement w, moment M, shear force
// Q, soil pressure f) side by side along the depth of the wall, on any canvas:
// the graphs window's and a printer page, each with a style of its own.
#pragma once

#include "engine/step_results.h"
#include "platform/canvas.h"
#include "print/pressure_diagram.h"
#include "results/graph_scales.h"

#include <vector>

namespace qvr::print {

// How a device draws the diagrams: pens, colours and the distances of the
// labels and the depth axis, in device pixels.
struct ResultsDiagramsStyle {
    ui::Pen axisPen{ui::clBlack, 1};  // the four axes
    ui::Pen pen{ui::clBlack, 1};      // curves, grid and depth axis
    // Hatch lines blue where a value is positive and red where negative
    // (f mirrored); black throughout without.
    bool colors = true;
    // The curve takes its node's colour too (paper); otherwise it stays black.
    bool coloredCurves = false;
    // The curves of w and M are hatched at the top node as well.
    bool hatchTopNode = false;
    int labelRise = 13;    // grid values and names: their top this far above depth 0
    int nameShift = 3;     // a name starts this far left of its axis
    int zeroRise = 8;      // the depth axis's "0" above depth 0
    int zeroShift = 3;     // and left of the axis
    int footRise = 8;      // the depth of the foot above the bottom
    int axisTopGap = 8;    // the depth axis runs from this below depth 0
    int axisFootGap = 12;  // to its tip this far above the bottom
    int arrowHalfWidth = 2;
    int arrowLength = 6;
    // Paper moves labels that would run into each other apart (DrawLabelRow,
    // with this gap and smallest font height); the screen draws each in its
    // place.
    bool spreadLabels = false;
    int labelGap = 0;
    int smallestLabel = 0;
    // Where positive, the outer grid values are centred on their lines but
    // kept between 0 and this x.
    int labelsWithin = 0;
};

// Where the diagrams stand: the x of each axis (w, M, Q, f), the y of depth 0
// and the bottom of the axes, and the scales of the device.
struct ResultsDiagramsFrame {
    int axis[4] = {};
    int top = 0;
    int bottom = 0;
    GraphScales scales;
    // Depths ticked and written on the depth axis (the layer boundaries),
    // and the levels marked across it (excavation, anchors); none: only the
    // top and the foot.
    std::vector<double> boundaries;
    std::vector<LevelMark> levels;
};

// The name of each diagram: f is drawn mirrored, as -f.
inline constexpr const char* DiagramNames[4] = {"w", "M", "Q", "-f"};

// Draws the axes, the curves of nodes 0..elements of results with their
// hatching (not when `curves` is false: a step that could not be read), the
// grid with the values of its outer lines, the depth axis between M and Q
// with the depth of the foot, and the names of the diagrams; the diagram of
// f only when `pressure`. Text is drawn in the canvas's font.
void DrawResultsDiagrams(ui::Canvas& canvas, const ResultsDiagramsFrame& frame, const ResultsStore& results,
                         int elements, bool curves, bool pressure, const ResultsDiagramsStyle& style);

// A real coordinate as a pixel, truncated towards zero. Values from a file
// that does not fit the scales are held within a range the toolkit draws
// safely.
[[nodiscard]] int DiagramPixel(double x);

}  // namespace qvr::print
