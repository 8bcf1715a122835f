// The summary of the results on its own page, first in the results: a row
// per loading step, the envelope diagrams of all steps and, when asked, the
// shortest wall that stands.
#pragma once

#include "print/print_context.h"

namespace qvr::print {

inline constexpr std::string_view SummaryTitle = "Summary of Results";

// Starts a page of its own and returns a y that makes the next report start
// the page after it. Reads context.kept; without it, says there are no
// results.
int PrintSummary(PrintContext& context, int y, bool minimumLength);

}  // namespace qvr::print
