// The printed manual: nine pages with their own header, on any printer.
#pragma once

#include "manual/manual_fonts.h"
#include "manual/manual_text.h"
#include "platform/printer.h"

namespace qvr::manual {

// Prints the nine pages of the manual in one job. The layout is measured on
// the printer: a = text height of "W" in the 10-point font, the figures half
// the page width wide. False when the printer could not start or finish the
// job (nothing is left half-started: a job begun is always ended).
[[nodiscard]] bool PrintManual(ui::Printer& printer, const ManualText& text, const ManualFonts& fonts);

}  // namespace qvr::manual
