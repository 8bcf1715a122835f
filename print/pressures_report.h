// The printed earth pressures: one diagram a loading step, from the results
// of the last computation in memory.
#pragma once

#include "print/print_context.h"

namespace qvr::print {

// The diagram of a step, continuing at y (a new page when it does not fit)
// and returning the y below it; "No results of step N: ..." for a step the
// last computation kept no results of.
int PrintEarthPressures(PrintContext& context, int y, int step);

// The legend under a diagram: a short sample of each line and shade with its
// name, from x at y; returns the y below it.
int DrawPressureLegend(ui::Canvas& canvas, int x, int y, int sample, int thin, int thick, bool colors);

}  // namespace qvr::print
