// Drawing a figure's operations on a canvas (printed areas hatched with PrintHatch).
#pragma once

#include "manual/figures.h"
#include "manual/manual_fonts.h"
#include "platform/canvas.h"

namespace qvr::manual {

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

}  // namespace qvr::manual
