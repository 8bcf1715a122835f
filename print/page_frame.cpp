// The page frame, the page test and the helpers shared by the reports.
#include "print/page_frame.h"

#include "model/numbers.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qvr::print {

int PrintContext::LineHeight() {
    TitleFont();
    return canvas().TextHeight("W");
}

int PrintContext::TextWidth(std::string_view s) {
    const ui::Font kept = canvas().font;
    TextFont();
    const int width = canvas().TextWidth(s);
    canvas().font = kept;
    return width;
}

std::string NoticeLine(std::int64_t secondsSinceEpoch) {
    using namespace std::chrono;
    const sys_days day = floor<days>(sys_seconds{seconds{secondsSinceEpoch}});
    const year_month_day date{day};
    static constexpr const char* MonthNames[] = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
    const unsigned month = static_cast<unsigned>(date.month());
    return Concat("Printed by QVR2000, sheet pile wall analysis, on ", Int(static_cast<unsigned>(date.day())),
                  " ", MonthNames[month - 1], " ", Int(static_cast<int>(date.year())));
}

PrintFonts PrintedFaces(PrintFonts fonts) {
    for (ui::Font* font : {&fonts.title, &fonts.text})
        if (font->name == "MS Sans Serif") font->name = font->bold ? "Liberation Sans" : "Tahoma";
    return fonts;
}

int PrintedPenWidth(int pixels, int dpi) {
    return std::max(1,
                    static_cast<int>(std::lround(static_cast<double>(pixels) * dpi / ReferencePrinterDpi)));
}

int Shifted(int x, double fraction, int w) {
    return static_cast<int>(std::trunc(x + fraction * w));
}

int PrintPageFrame(PrintContext& context, int y) {
    ui::Canvas& canvas = context.canvas();
    canvas.pen = context.Pen();
    canvas.brush = ui::Brush{ui::clWhite, ui::BrushStyle::Solid};
    const int h = context.LineHeight();
    context.state.PrintUnit = context.PageWidth() / 20;
    const int u = context.state.PrintUnit;
    if (y != 0) context.printer.NewPage();

    canvas.TextOut(u, h, FrameTitle);
    context.TextFont();
    const int number = context.printer.PageNumber() + context.state.PageOffset;
    canvas.TextOut(context.PageWidth() - canvas.TextWidth("Page 9999999"), h, Concat("Page ", Int(number)));
    y = h;
    if (number == 1) {
        y = static_cast<int>(std::trunc(2.25 * h));
        canvas.TextOut(u, y, context.notice);
    }
    y += 2 * h;
    context.TitleFont();
    canvas.TextOut(u, y,
                   Concat(context.problem.General.LicensedUser.view(), ", ",
                          context.problem.General.ProblemName.view()));
    context.TextFont();
    return y + 2 * h;
}

int PageTest(PrintContext& context, int y, int h) {
    return y > context.PageHeight() - h ? PrintPageFrame(context, y) : y;
}

int NextLine(PrintContext& context, int y, int h) {
    return PageTest(context, y + h, h);
}

}  // namespace qvr::print
