// The printed reports of the input data. Each takes the y reached so far on
// the current page (0 when nothing has been printed in the job) and returns
// the y at which the next report may start.
#pragma once

#include "print/print_context.h"

namespace qvr::print {

int PrintGeneralData(PrintContext& context, int y);
// Both sides of every layer in every loading step 0..NT.
int PrintLayersData(PrintContext& context, int y);
// Fx, Fa and Dw of boundary points 0..NL in every step.
int PrintAnchorsData(PrintContext& context, int y);
// NA, NB and MA of every step.
int PrintAxialData(PrintContext& context, int y);
// All twenty profiles.
int PrintCatalogue(PrintContext& context, int y);

}  // namespace qvr::print
