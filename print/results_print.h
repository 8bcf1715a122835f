// The printed results of one loading step: the table with a line per node
// and the row of four diagrams (w, M, Q, f) with their extremes. Both read
// the step's output datafile, continue at y and return the y below them.
#pragma once

#include "print/print_context.h"
#include "results/graph_scales.h"

namespace qvr::print {

int PrintResultsTable(PrintContext& context, int y, int step);

// The diagrams of a step to the printer scales of `scales` (ComputeGraphScales
// over all steps), so every step is drawn to the same scales.
int PrintResultsGraphs(PrintContext& context, const GraphScales& scales, int y, int step);

// The extreme of a diagram: the largest value unless the smallest has the
// greater magnitude; both start from 0.
struct Extreme {
    double largest = 0;
    double smallest = 0;
    void Add(double v) {
        if (v > largest) largest = v;
        if (v < smallest) smallest = v;
    }
    [[nodiscard]] double Value() const { return -smallest > largest ? smallest : largest; }
};

}  // namespace qvr::print
