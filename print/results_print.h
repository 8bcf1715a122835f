// The printed results of one loading step: the table with a line per node
// and the row of four diagrams (w, M, Q, f) with their extremes. Both read
// the step's output datafile, continue at y and return the y below them; a
// file that cannot be read is reported and its step printed as
// "No results of step N: its output datafile NAME could not be read".
#pragma once

#include "engine/compute.h"
#include "print/print_context.h"
#include "results/graph_scales.h"

#include <string>
#include <string_view>

namespace qvr::print {

int PrintResultsTable(PrintContext& context, int y, int step);

// The diagrams of a step to the printer scales of `scales` (ComputeGraphScales
// over all steps), so every step is drawn to the same scales.
int PrintResultsGraphs(PrintContext& context, const GraphScales& scales, int y, int step);

// The row of diagrams of any store (a step's results, the envelope of all
// steps) under `title`, to the printer scales of `scales`; without the soil
// pressure f when withPressure is false. With a step (1..NT), its
// excavation and anchors are marked on the depth axis.
int PrintDiagrams(PrintContext& context, const GraphScales& scales, const ResultsStore& results, int y,
                  std::string_view title, bool withPressure, int step = 0);

// "No results of step N: <why>" in place of a step's figures, when the last
// computation kept none for it; returns the y below it.
int PrintNoResults(PrintContext& context, int y, int step);
// The same with the line given.
int PrintNoResults(PrintContext& context, int y, std::string_view line);

// Why a step has no results, from the summary of the computation.
[[nodiscard]] std::string NoResultsLine(const ComputationSummary& summary, int step);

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
