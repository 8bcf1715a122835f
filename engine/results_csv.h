// The results of one loading step as a CSV file, for users who continue in a spreadsheet.
#pragma once

#include "engine/results.h"

#include <string>
#include <string_view>

namespace qvr {

// The resultant soil pressure f at node i (kN/m2, positive to the right): the
// distributed load on the element above the node, its soil force over its
// length, (Q-[i] - Q+[i-1]) / (z[i] - z[i-1]); 0 at node 0.
[[nodiscard]] double ResultantSoilPressure(const ResultsStore& results, int i);

// The CSV file beside the output datafile of a step: its name plus ".csv".
[[nodiscard]] std::string ResultsCsvName(std::string_view outputDatafileName);

inline constexpr std::string_view ResultsCsvHeader =
    "z (m),w (m),M (kNm/m),Q- (kN/m),Q+ (kN/m),F (kN/m),f (kN/m2)";

// The header and one row per node 0..elements: z, w, M, Q-, Q+, F and f,
// with a point as the decimal separator whatever the locale, lines ended by
// CR LF (RFC 4180). Millimetres of depth and micrometres of displacement are
// not enough for a spreadsheet that goes on computing, so z and the forces
// carry 6 decimals and w 9.
[[nodiscard]] std::string ResultsCsv(const ResultsStore& results, int elements);

// Writes ResultsCsv to the file name; a file that could not be written
// completely is removed. Returns whether it was written.
[[nodiscard]] bool WriteResultsCsv(const std::string& name, const ResultsStore& results, int elements);

} // namespace qvr
