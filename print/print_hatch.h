// Black line hatching of a rectangle on a printer page (PrintHatch), for the
// printed cross sections without colours.
#pragma once

#include "platform/canvas.h"
#include "platform/printer.h"

namespace qvr::print {

// Hatches the inside of the rectangle (corners in any order, device pixels)
// with pattern 1..12 (others are brought into range by whole multiples of
// 12) on the grid anchored at the page origin; see print/hatch.h for the
// patterns. The pen is black, solid, one pixel of a 300-dpi printer wide
// (PrintedPenWidth), in the mode that always draws black; afterwards it is
// left black in the normal copy mode.
void PrintHatch(ui::Printer& printer, int x1, int y1, int x2, int y2, int pattern);
// The same on any canvas standing for a page of the given size (the printed
// manual's figures), with a pen of penWidth device pixels.
void PrintHatch(ui::Canvas& canvas, int pageWidth, int pageHeight, int x1, int y1, int x2, int y2,
                int pattern, int penWidth = 1);

}  // namespace qvr::print
