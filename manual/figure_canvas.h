// Drawing a figure's operations on a canvas, and the hatch fill of printed areas.
#pragma once

#include "manual/figures.h"
#include "manual/manual_fonts.h"
#include "platform/canvas.h"

namespace qvr::manual {

// PrintHatch: hatches the rectangle (x1, y1, x2, y2) of a printer page with
// pattern 1..12 on the grid anchored at the page origin, in a black pen of
// width 1 whatever the pen's colour; the pen mode is back to copy afterwards.
void PrintHatch(ui::Canvas& canvas, int pageWidth, int pageHeight, int x1, int y1, int x2, int y2,
                int pattern);

// The page a printed figure stands on, for the hatch grid; zero on screen,
// where figures have no hatching.
struct HatchPage {
    int width = 0;
    int height = 0;
};

// Draws the operations in order; texts are placed by their anchors measured
// in the canvas's font. The figure fonts map to the font holders.
void DrawFigure(ui::Canvas& canvas, const FigureDrawing& figure, const ManualFonts& fonts,
                HatchPage page = {});

} // namespace qvr::manual
