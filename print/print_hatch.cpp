// PrintHatch: the hatch geometry drawn on the printer's canvas.
#include "print/print_hatch.h"

#include "print/hatch.h"
#include "print/print_context.h"

namespace qvr::print {

void PrintHatch(ui::Canvas& canvas, int pageWidth, int pageHeight, int x1, int y1, int x2, int y2,
                int pattern, int penWidth) {
    canvas.pen = ui::Pen{ui::clBlack, penWidth, ui::PenStyle::Solid, ui::PenMode::Black};
    for (const HatchSegment& s : HatchSegments(x1, y1, x2, y2, pattern, pageWidth, pageHeight)) {
        canvas.MoveTo(s.x1, s.y1);
        canvas.LineTo(s.x2, s.y2);
    }
    canvas.pen.mode = ui::PenMode::Copy;
}

void PrintHatch(ui::Printer& printer, int x1, int y1, int x2, int y2, int pattern) {
    PrintHatch(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), x1, y1, x2, y2, pattern,
               PrintedPenWidth(1, printer.Resolution()));
}

}  // namespace qvr::print
