// The print job of the manual: the header of every page after the first, the
// text flow of the printed page plan and the figures in it.
#include "manual/manual_print.h"

#include "manual/figure_canvas.h"
#include "manual/page_plan.h"
#include "model/numbers.h"

namespace qvr::manual {

namespace {

void PrintHeader(ui::Canvas& canvas, const ManualText& text, const ManualFonts& fonts, int page,
                 const PrintGeometry& g) {
    canvas.font = fonts.FontDialogBold;
    const std::string_view title = text.Heading(TitleHeading);
    canvas.TextOut(g.margin, 4 * g.a, title);
    const int titleWidth = canvas.TextWidth(title);
    canvas.font = fonts.FontDialogNormal10;
    canvas.TextOut(g.margin + 4 * titleWidth, 4 * g.a, Concat("page ", Int(page)));
}

void PrintPage(ui::Printer& printer, const ManualText& text, const ManualFonts& fonts, int page,
               const PrintGeometry& g) {
    ui::Canvas& canvas = printer.Canvas();
    canvas.brush.color = ui::clWhite;
    canvas.brush.style = ui::BrushStyle::Solid;
    canvas.pen = ui::Pen{};
    if (page > 1) PrintHeader(canvas, text, fonts, page, g);
    for (const Placed& item : LayoutPrintedPage(page, g)) {
        switch (item.kind) {
        case Placed::Heading:
            canvas.font = item.index == BylineHeading ? fonts.FontDialogItalic : fonts.FontDialogBold;
            canvas.TextOut(g.margin, item.y, text.Heading(item.index));
            break;
        case Placed::Line:
            canvas.font = fonts.FontDialogNormal10;
            canvas.TextOut(g.margin, item.y, text.Line(item.index));
            break;
        case Placed::Figure: {
            const FigureBox box{g.q, item.y, g.figureWidth, item.figureHeight};
            DrawFigure(canvas, BuildPrintedFigure(item.index, box, g.a), fonts,
                       HatchPage{printer.PageWidth(), printer.PageHeight()});
            canvas.brush.color = ui::clWhite;
            canvas.pen = ui::Pen{};
            break;
        }
        }
    }
}

}  // namespace

bool PrintManual(ui::Printer& printer, const ManualText& text, const ManualFonts& fonts) {
    ui::Canvas& canvas = printer.Canvas();
    canvas.font = fonts.FontDialogNormal10;
    const PrintGeometry g = MakePrintGeometry(printer.PageWidth(), canvas.TextHeight("W"));
    if (!printer.BeginDoc()) return false;
    for (int page = 1; page <= PrintedPageCount; ++page) {
        if (page > 1) printer.NewPage();
        PrintPage(printer, text, fonts, page, g);
    }
    return printer.EndDoc();
}

}  // namespace qvr::manual
