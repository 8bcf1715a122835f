// What every printed report works with: the printer and its canvas, the
// problem, the shared print state, the two print fonts and the colour switch.
#pragma once

#include "model/problem.h"
#include "platform/canvas.h"
#include "platform/printer.h"

#include <cstdint>
#include <string>

namespace qvr {
struct ResultsStore;
struct StepOutputs;
class ComputationResults;
}  // namespace qvr
namespace qvr::ui {
class Dialogs;
}

namespace qvr::print {

// The title font (bold, 10 pt) and the text font (8 pt) of the reports, as
// the main window holds them. Heights are screen pixels of a 96-dpi font
// (13 px is 10 pt, 11 px 8 pt); the printer's canvas prints the same point
// sizes at its resolution.
struct PrintFonts {
    ui::Font title{"MS Sans Serif", 13, true, false, ui::clBlack};
    ui::Font text{"MS Sans Serif", 11, false, false, ui::clBlack};
};

// The fonts as they reach paper. "MS Sans Serif" is a screen bitmap font, so
// a printer draws it in Tahoma, the scalable face of the same design; naming
// Tahoma at once prints the very same glyphs and spares the toolkit a font
// substitution. The bold face of the free Tahoma look-alike is hardly
// heavier than its regular one, so bold text prints in Liberation Sans Bold,
// a true bold of the same width class. Other families are kept.
[[nodiscard]] PrintFonts PrintedFaces(PrintFonts fonts);

// The pen widths of the reports are pixels of a printer of about 300 dpi,
// which gives the wall and the anchors (6 px) half a millimetre. Other
// printers and the PDF (1200 dpi) get the same width on paper: pixels times
// dpi / 300, rounded, and at least one device pixel.
inline constexpr int ReferencePrinterDpi = 300;
[[nodiscard]] int PrintedPenWidth(int pixels, int dpi);

// One print job's view of the program. The reports read the problem as it
// is when the job runs; the page frame keeps PrintUnit and reads PageOffset.
struct PrintContext {
    ui::Printer& printer;
    const ProblemData& problem;
    AppState& state;
    ResultsStore& results;  // the store the results reports read the output datafiles into
    ui::Dialogs& dialogs;   // for the read message of a missing output datafile
    PrintFonts fonts{};
    bool colors = false;  // "Print Colors": coloured layers, water lines and curves
    std::string notice;   // the line under the frame of the first page of a series
    // What the last computation made of the output datafile of each step;
    // null when the caller does not know.
    const StepOutputs* outputs = nullptr;
    // Every step's results of the last computation, in memory, for the
    // summary and the earth pressures (and to tell which steps have none).
    const ComputationResults* kept = nullptr;
    // The folder of the output datafiles; empty for the working folder.
    std::string folder = {};
    // When set (to kept), the results reports take every step from the kept
    // results in memory, as its output datafile would read back, and read no
    // file: a print of its own computation, which no other process writing
    // files of the same name into the folder can change.
    const ComputationResults* resultsInMemory = nullptr;

    [[nodiscard]] ui::Canvas& canvas() { return printer.Canvas(); }
    [[nodiscard]] int PageWidth() const { return printer.PageWidth(); }
    [[nodiscard]] int PageHeight() const { return printer.PageHeight(); }
    void TitleFont() { canvas().font = fonts.title; }
    // A solid pen of `pixels` at 300 dpi, in device pixels of this printer.
    [[nodiscard]] ui::Pen Pen(ui::Color color = ui::clBlack, int pixels = 1) const {
        return ui::Pen{color, PrintedPenWidth(pixels, printer.Resolution())};
    }
    void TextFont() { canvas().font = fonts.text; }
    // The line height h of the reports: the height of "W" in the title font.
    // Leaves the title font set.
    [[nodiscard]] int LineHeight();
    // Width of s in the text font (the font in use is kept).
    [[nodiscard]] int TextWidth(std::string_view s);
};

// The notice line of the first page of a series: the program and the date of
// printing, from the clock's seconds since the epoch (UTC).
[[nodiscard]] std::string NoticeLine(std::int64_t secondsSinceEpoch);

// x + fraction * w, truncated: a column shifted by part of a template width.
[[nodiscard]] int Shifted(int x, double fraction, int w);

}  // namespace qvr::print
