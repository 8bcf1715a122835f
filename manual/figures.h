// The ten figures of the manual as lists of drawing operations, for the screen and for paper.
//
// A figure is built from its box with integer arithmetic only (w/10 is the
// integer part of w divided by 10); the test curves are computed from their
// analytical solutions while the figure is built. Text is placed by an anchor
// so that the canvas that draws the list measures it in its own font.
#pragma once

#include "common/color.h"

#include <string>
#include <vector>

namespace qvr::manual {

namespace colours {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Yellow{255, 255, 0};
inline constexpr Color Silver{192, 192, 192};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Green{0, 128, 0};
inline constexpr Color Blue{0, 0, 255};
inline constexpr Color Lime{0, 255, 0};
inline constexpr Color Aqua{0, 255, 255};  // the manual window's colour
}  // namespace colours

enum class LineStyle { Solid, Dotted };
enum class HAlign { Left, Centre, Right };  // x is the left edge, the centre or the right edge of the text
enum class VAlign { Top, Middle, Bottom };  // y is the top, the middle or the bottom of the text
// The fonts of printed figures: 8 point for Figure 1, 10 point for the others.
enum class FigureFont { Normal, Normal10 };

struct FigureOp {
    enum Kind { Pen, Brush, Font, Line, Rectangle, Text, Hatch };
    Kind kind = Line;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends, rectangle corners, text anchor (x1, y1)
    Color colour{};                      // Pen, Brush
    int width = 1;                       // Pen
    LineStyle style = LineStyle::Solid;  // Pen
    FigureFont font = FigureFont::Normal10;
    int pattern = 0;  // Hatch: PrintHatch pattern 1..12 over the rectangle x1, y1, x2, y2
    std::string text;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
};

// A figure's box in device pixels.
struct FigureBox {
    int x, y, w, h;
};

// One drawing: the list of operations, and for printed figures the y at
// which the text flow continues below the figure.
struct FigureDrawing {
    std::vector<FigureOp> ops;
    int nextY = 0;
};

// DrawScreenFigure: clears the figure column (the first figure of a set down
// to y + 2.6 h, a second figure its own slot down to y + 1.2 h), draws the
// white box, the caption centred 8 pixels under it on the window colour, and
// the figure in it. The labels use the canvas's current font.
[[nodiscard]] FigureDrawing BuildScreenFigure(int figure, FigureBox box, bool firstOfSet);

// PrintFigure: the box (Figures 1 to 3 start a below y), the caption at
// x + w/12 with its final period, and the figure, hatched where the screen
// fills with colour; a is the line height of the 10-point body font.
[[nodiscard]] FigureDrawing BuildPrintedFigure(int figure, FigureBox box, int a);

// "Figure 1 : Sheet Pile Wall" and so on, without the final period.
[[nodiscard]] std::string FigureCaption(int figure);

// The strokes of an arrowhead at tip (tx, ty): two lines from the tip to
// the ends given here.
struct Arrowhead {
    int x1, y1, x2, y2;
};
// Along an axis: dx, dy is the direction of the shaft (one of them 0); the
// strokes go back by s along the shaft and t to each side.
[[nodiscard]] Arrowhead AxisArrowhead(int tx, int ty, int dx, int dy, int s, int t);
// On a sloped shaft of horizontal extent dx and vertical extent dy (signed,
// towards the tip): the strokes end at (Bx - t, By) and (Bx + t, By), where B
// lies back from the tip by s vertically and by k = |dx|·s/|dy| horizontally.
// On a shaft flatter than 45 degrees the axes change roles: B lies s back
// horizontally and |dy|·s/|dx| vertically, the strokes end at (Bx, By ∓ t).
[[nodiscard]] Arrowhead SlopedArrowhead(int tx, int ty, int dx, int dy, int s, int t);

// The analytical solutions plotted in Figures 8 to 10.
// Test 1: the moment of a semi-infinite beam under a point load at its end,
// normalised: exp(-xi) sin(xi), xi = z/L.
[[nodiscard]] double Test1Moment(double xi);
// Test 2: the displacement under a moment at the end, normalised to 0.5 at
// the top: exp(-xi) sin(xi + 3 pi/4) / sqrt(2).
[[nodiscard]] double Test2Displacement(double xi);
// Test 3: the net lateral soil pressure (kPa) of the limiting solution at
// sample j (z = 0.1 j m): active 16 z/3 down to the excavation level at 5 m,
// and below it reduced by the passive resistance 3·16 (z - 5).
[[nodiscard]] double Test3Pressure(int j);

// One sample of a test curve: the value, the pixel it is drawn to, and
// whether it counts as positive (blue on screen) or not (red).
struct CurveSample {
    int j;
    double value;
    int px, py;
    bool positive;
};
// The samples of Figure 8, 9 or 10 in the box, on screen or on paper.
[[nodiscard]] std::vector<CurveSample> CurveSamples(int figure, FigureBox box, bool paper);

}  // namespace qvr::manual
