// The results of one loading step (ResultsStore), their shear forces and the output datafile.
#pragma once

#include "model/limits.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qvr {

struct EngineState;

// Per-node results of one step, nodes 0..NN. z, w and M are also the mesh and
// the present solution of the computation.
struct ResultsStore {
    double z[MaxNodes] = {};       // m, depth of the node
    double w[MaxNodes] = {};       // m, lateral displacement, positive to the right
    double M[MaxNodes] = {};       // kNm/m, bending moment
    double QMinus[MaxNodes] = {};  // kN/m, shear force just above the node (Q-)
    double QPlus[MaxNodes] = {};   // kN/m, shear force just below the node (Q+)
    double F[MaxNodes] = {};       // kN/m, concentrated force at the node; only the computation fills it
};

// F from the point springs, then Q- and Q+ as the sum of every lateral force
// above: Q-[i] = Q+[i-1] + soil force of element i-1, Q+[i] = Q-[i] + F[i].
void ComputeShearForces(EngineState& engine, int elements, int layers);

// The name of an output datafile, held without allocation.
class DatafileName {
public:
    [[nodiscard]] std::string_view view() const { return {text_, size_}; }
    [[nodiscard]] const char* c_str() const { return text_; }
    void Append(std::string_view part);

private:
    char text_[128] = {};
    std::size_t size_ = 0;
};

// The output datafile of a step: the bare name of the problem datafile up to
// its first "." and at most 24 characters, ".", the step number. Only the text
// after the last "/" or "\" counts, so the file always lies in the working
// folder; a name with nothing left gives "Output".
[[nodiscard]] DatafileName OutputDatafileName(std::string_view fileName, int step);
inline constexpr std::string_view FallbackOutputStem = "Output";

// Writes nodes 0..NN of results (5 comment lines, NN+1 node lines, CR LF).
// Returns false when the file could not be created or written; a file that
// could not be written completely is removed, so no stale or partial result
// stays behind under the step's name. Allocates nothing.
[[nodiscard]] bool WriteOutputDatafile(const DatafileName& name, const ResultsStore& results, int elements);

// Removes the output datafile of a step whose results were not produced.
void RemoveOutputDatafile(const DatafileName& name);

struct OutputReadResult {
    bool ok = false;
    std::string message;  // why the file was not taken
};

// Resultant soil pressure f at node i in kN/m2 (positive to the right): the
// distributed load on the element above the node, its soil force over its
// length, (Q-[i] - Q+[i-1]) / (z[i] - z[i-1]). 0 at node 0, and 0 on an
// element of no length (only a damaged file can hold one).
[[nodiscard]] double ResultantSoilPressure(const ResultsStore& results, int node);

// Reads NN+1 node lines ("#" lines skipped; fields separated by runs of
// blanks, tabs, commas and semicolons) into z, w, M, Q- and Q+. The node index
// on a line decides where its values go; a line whose index lies outside
// 0..NN places nothing. A file that cannot be opened, or that ends before NN+1
// node lines, leaves the store as it was and says why. F is never touched.
[[nodiscard]] OutputReadResult ReadOutputDatafile(const std::string& name, int elements,
                                                  ResultsStore& results);

inline constexpr std::string_view UnableToReadMessage = "Unable to read datafile.\n";
inline constexpr std::string_view UnableToWriteMessage = "Unable to write datafile.\n\n";

}  // namespace qvr
