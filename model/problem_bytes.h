// A problem as the bytes of its memory (the pickled state of the Python module), and taken back from such
// bytes.
#pragma once

#include "model/datafile.h"
#include "model/problem.h"

#include <string>
#include <string_view>

namespace qvr {

// The bytes of problem as it lies in memory: sizeof(ProblemData) of them.
[[nodiscard]] std::string ProblemBytes(const ProblemData& problem);

// Takes bytes (as ProblemBytes gave them, or from anywhere) into problem only
// when they are a problem the program could hold: exactly sizeof(ProblemData)
// bytes; every flag a 0 or a 1 and every choice (the design approach, the
// steel grade) one of its values, looked at in the bytes before any of them
// is used; then the counts, the texts and the datafile text of the problem as
// CheckProblemData sees them. A refusal says why and leaves problem as it was.
[[nodiscard]] ReadResult ProblemFromBytes(std::string_view bytes, ProblemData& problem);

}  // namespace qvr
