// The page frame every printed report starts its pages with, and the page
// test of the report lines.
#pragma once

#include "print/print_context.h"

#include <string_view>

namespace qvr::print {

inline constexpr std::string_view FrameTitle = "QVR2000 - Sheet Pile Wall";

// Starts a page and returns the y at which the report continues (in the
// text font). y is the position reached so far in the job: 0 when nothing
// has been printed yet, otherwise a new sheet is started first. The frame:
// the program title at (U, h), "Page N" (the job's page number plus
// PageOffset) ending at the right edge, on page 1 of a series the notice
// line at trunc(2.25 h), and the user and problem line two lines lower.
// Ordinary pages continue at 5h, the first of a series at trunc(2.25 h) + 4h.
int PrintPageFrame(PrintContext& context, int y);

// The next line of a report: y + h, on a new page (just below its frame)
// once that passes the bottom limit, page height - h.
[[nodiscard]] int NextLine(PrintContext& context, int y, int h);
// A new page when y itself passes the bottom limit.
[[nodiscard]] int PageTest(PrintContext& context, int y, int h);

}  // namespace qvr::print
