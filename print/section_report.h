// The printed cross section of one loading step: the wall, the layers on both
// sides in colour or hatched, the water levels, the given forces and anchors,
// with a depth scale on both sides.
#pragma once

#include "print/print_context.h"

namespace qvr::print {

// Prints the cross section of step at y (0: on a fresh job's first page) and
// returns the y below it. Step 0 carries the heading "Cross Sections". A
// section that does not fit is moved whole to a new page.
int PrintSection(PrintContext& context, int step, int y);

// The length in device pixels of the arrow of force (kN/m) whose reference
// force reference gets the arrow `longest`: trunc(force * longest /
// reference), signed. With a reference of 0 (every force below 1 kN/m) the
// arrow is twice its head length `head`, with the sign of the force.
[[nodiscard]] int PrintedArrowLength(double force, int longest, int reference, int head);

}  // namespace qvr::print
