// The output datafile of a loading step: its name, its text, its writer (an observer of the computation) and
// its reader.
#pragma once

#include "engine/compute.h"
#include "engine/step_results.h"
#include "model/limits.h"
#include "model/problem.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace qvr {

class ComputationResults;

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
// after the last "/" or "\" counts, so the name never leads into another
// folder; a name with nothing left gives "Output".
[[nodiscard]] DatafileName OutputDatafileName(std::string_view fileName, int step);
inline constexpr std::string_view FallbackOutputStem = "Output";
// That stem alone ("Ex2" for "Ex2.qvr"), a part of fileName or the fallback;
// it also names the problem's printouts.
[[nodiscard]] std::string_view OutputStem(std::string_view fileName);
// The path of the output datafile of step of problem in folder (empty: the
// working folder).
[[nodiscard]] std::string OutputDatafilePath(const std::string& folder, const ProblemData& problem, int step);

// The text of the output datafile of nodes 0..NN of results (5 comment
// lines, NN+1 node lines, CR LF), appended to text. With room reserved
// (OutputDatafileSize) it allocates nothing.
void FormatOutputDatafile(const ResultsStore& results, int elements, std::string& text);
[[nodiscard]] std::size_t OutputDatafileSize(int elements);  // bytes, unless a field widens

// Writes the output datafile of results to path, safely (ReplaceFile).
// Returns false when it could not be written; then no file of that name
// remains, so no stale result passes for this one.
[[nodiscard]] bool WriteOutputDatafile(const std::string& path, const ResultsStore& results, int elements);
// The same for a bare name, in the working folder.
[[nodiscard]] bool WriteOutputDatafile(const DatafileName& name, const ResultsStore& results, int elements);

// Removes the output datafile of a step whose results were not produced.
void RemoveOutputDatafile(const std::string& path);

struct OutputReadResult {
    bool ok = false;
    std::string message;  // why the file was not taken
    explicit operator bool() const { return ok; }
};

// Takes NN+1 node lines of the bytes of an output datafile ("#" lines
// skipped; fields separated by runs of blanks, tabs, commas and semicolons)
// into z, w, M, Q- and Q+. The node index on a line decides where its values
// go; a line whose index lies outside 0..NN places nothing. Bytes that end
// before NN+1 node lines leave the store as it was and say why (naming the
// file as name). F is never touched.
[[nodiscard]] OutputReadResult ParseOutputDatafile(std::string_view bytes, std::string_view name,
                                                   int elements, ResultsStore& results);

// Reads the file path and parses it. A file that cannot be opened leaves the
// store as it was with UnableToReadMessage.
[[nodiscard]] OutputReadResult ReadOutputDatafile(const std::string& path, int elements,
                                                  ResultsStore& results);

// Reads the output datafile of step of problem (in folder, empty: the
// working folder) into results; when it could not be read, results are
// unchanged and the answer says why.
// With kept, the step is taken from the kept results of the computation in
// memory instead, as its file would read back (to the file's decimals, so
// whatever prints it prints the same figures), and no file is read: nothing
// another process writes into the folder can stand in for them.
[[nodiscard]] OutputReadResult ReadStepResults(const ProblemData& problem, int step, ResultsStore& results,
                                               const std::string& folder = {},
                                               const ComputationResults* kept = nullptr);

// The kept results of step, formatted as its output datafile and parsed back
// into results; a step the computation kept none of leaves results as they
// were and says so.
[[nodiscard]] OutputReadResult KeptStepResults(const ComputationResults& kept, int step, int elements,
                                               ResultsStore& results);

inline constexpr std::string_view UnableToReadMessage = "Unable to read datafile.\n";
inline constexpr std::string_view UnableToWriteMessage = "Unable to write datafile.\n\n";

// What became of the output datafile of a step in the last computation.
enum class StepOutput {
    NotReached,    // the computation ended before the step (or never ran)
    Written,       // the file holds this computation's results of the step
    NotWritten,    // converged, but the file could not be written (and is gone)
    NotConverged,  // no results; an older file of the name was removed
};

// What became of the output datafile of every step 0..MaxStep.
struct StepOutputs {
    StepOutput outcome[MaxStep + 1] = {};
};

// Why a step has no results to show: the first line of the message of its
// outcome ("After 25 iterations no convergence has been reached.", "Unable to
// write datafile."); empty for a step written or not reached.
[[nodiscard]] std::string_view NoResultsReason(StepOutput outcome);
// The printout's line for such a step: this, the step number, ": ", the reason.
inline constexpr std::string_view NoResultsCaption = "No results of step ";

// What the writer of the output datafiles tells as it writes: the name of a
// step's file before it is written, and a file that could not be written
// (shown with UnableToWriteMessage). The defaults do nothing.
class OutputWriteObserver {
public:
    virtual ~OutputWriteObserver() = default;
    virtual void WritingOutput(std::string_view /*name*/) {}
    virtual void OutputNotWritten(std::string_view /*name*/) {}
};

// The writer of the output datafiles: an observer that writes the results of
// every converged step 1..NT to the file of OutputDatafileName in folder
// (empty: the working folder), telling report the name before and a failure
// after, and removes the file of a step that does not converge.
// Its text buffer and path are allocated when it is made; a step then
// allocates only the name of its temporary file.
class OutputDatafileWriter final : public ComputationObserver {
public:
    OutputDatafileWriter(const ProblemData& problem, OutputWriteObserver& report, std::string folder = {});

    void StepStarted(int step) override;
    void StepResultsReady(int step, const StepResults& results) override;
    void NoConvergence(int step) override;

    [[nodiscard]] StepOutput Outcome(int step) const;
    [[nodiscard]] const StepOutputs& Outputs() const { return outputs_; }
    // Every converged step was written.
    [[nodiscard]] bool AllWritten() const;
    // The path of the file of step, as written.
    [[nodiscard]] std::string PathOf(int step) const;

private:
    const std::string& Path(int step);
    const ProblemData& problem_;
    OutputWriteObserver& report_;
    std::string folder_;
    std::string path_;
    std::string text_;
    StepOutputs outputs_;
};

}  // namespace qvr
