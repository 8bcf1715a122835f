// The output datafile: its name, its text, its writer and its reader.
#include "results/output_datafile.h"

#include "engine/computation_results.h"
#include "model/file_io.h"
#include "model/fixed_format.h"
#include "model/numbers.h"
#include "model/text.h"
#include "results/safe_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qvr {

namespace {

constexpr std::string_view Separator = "########################";
constexpr std::string_view Title = "#  QVR2000 : Output Data";
constexpr std::string_view ColumnHeads = "#    I         Z         W            M"
                                         "            Q-           Q+           F";
constexpr std::string_view Eol = "\r\n";
constexpr std::size_t MaxStemChars = 24;
constexpr std::size_t NodeLineChars = 85;
// Room for one node line of seven formatted numbers at their widest.
constexpr std::size_t MaxNodeLine = 8 * MaxFormattedChars;

// The numbers of a node line are separated by runs of these.
constexpr Separators NodeLineSeparators{" \t,;"};

void Line(std::string& text, std::string_view line) {
    text.append(line);
    text.append(Eol);
}

}  // namespace

void DatafileName::Append(std::string_view part) {
    const std::size_t n = std::min(part.size(), sizeof text_ - 1 - size_);
    std::memcpy(text_ + size_, part.data(), n);
    size_ += n;
    text_[size_] = '\0';
}

std::string_view OutputStem(std::string_view fileName) {
    // The system takes a name only up to a NUL; the stem must end there too,
    // or every step would write the same file.
    fileName = fileName.substr(0, fileName.find('\0'));
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string_view stem = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    stem = stem.substr(0, stem.find('.'));
    stem = Utf8Prefix(stem, MaxStemChars);
    return stem.empty() ? FallbackOutputStem : stem;
}

DatafileName OutputDatafileName(std::string_view fileName, int step) {
    DatafileName name;
    name.Append(OutputStem(fileName));
    name.Append(".");
    char digits[24];
    name.Append(std::string_view(digits, static_cast<std::size_t>(FormatInt(digits, step, 0) - digits)));
    return name;
}

std::size_t OutputDatafileSize(int elements) {
    const std::size_t head =
        3 * (Separator.size() + Eol.size()) + 2 * Eol.size() + Title.size() + ColumnHeads.size();
    return head + static_cast<std::size_t>(elements + 1) * (NodeLineChars + Eol.size());
}

void FormatOutputDatafile(const ResultsStore& results, int elements, std::string& text) {
    Line(text, Separator);
    Line(text, Title);
    Line(text, Separator);
    Line(text, ColumnHeads);
    Line(text, Separator);
    char line[MaxNodeLine];
    for (int i = 0; i <= elements; ++i) {
        char* p = FormatInt(line, i, 6);
        *p++ = ',';
        p = FormatFixed(p, results.z[i], 12, 3);
        *p++ = ',';
        for (const double v : {results.w[i], results.M[i], results.QMinus[i], results.QPlus[i],
                               results.QPlus[i] - results.QMinus[i]}) {
            p = FormatFixed(p, v, 12, 6);
            *p++ = ',';
        }
        *p++ = '\r';
        *p++ = '\n';
        text.append(line, static_cast<std::size_t>(p - line));
    }
}

bool WriteOutputDatafile(const std::string& path, const ResultsStore& results, int elements) {
    std::string text;
    text.reserve(OutputDatafileSize(elements));
    FormatOutputDatafile(results, elements, text);
    if (ReplaceFile(path, text)) return true;
    RemoveOutputDatafile(path);
    return false;
}

bool WriteOutputDatafile(const DatafileName& name, const ResultsStore& results, int elements) {
    return WriteOutputDatafile(std::string(name.view()), results, elements);
}

void RemoveOutputDatafile(const std::string& path) {
    (void)RemoveFile(path);
}

OutputReadResult ParseOutputDatafile(std::string_view bytes, std::string_view name, int elements,
                                     ResultsStore& results) {
    elements = std::clamp(elements, 0, MaxElements);
    auto read = std::make_unique<ResultsStore>(results);
    const int wanted = elements + 1;
    int taken = 0;
    std::size_t pos = 0;
    while (taken < wanted && pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        ++taken;
        FieldSplitter fields(line);
        const int i = ParseIntPrefix(fields.Next(NodeLineSeparators));
        if (i < 0 || i > elements) continue;  // no such node: the line places nothing
        read->z[i] = ParseRealPrefix(fields.Next(NodeLineSeparators));
        read->w[i] = ParseRealPrefix(fields.Next(NodeLineSeparators));
        read->M[i] = ParseRealPrefix(fields.Next(NodeLineSeparators));
        read->QMinus[i] = ParseRealPrefix(fields.Next(NodeLineSeparators));
        read->QPlus[i] = ParseRealPrefix(fields.Next(NodeLineSeparators));
    }
    if (taken < wanted) {
        return {false, Concat("The output datafile ", name, " ends after ", Int(taken), " of ", Int(wanted),
                              " node lines.")};
    }
    results = *read;
    return {true, {}};
}

OutputReadResult ReadOutputDatafile(const std::string& path, int elements, ResultsStore& results) {
    // The file of the largest mesh, with room for fields that widen and for
    // another program's line ends: larger, it is not one of these files.
    const FileRead file = ReadFileBounded(path, 4 * OutputDatafileSize(MaxElements));
    if (!file.ok) return {false, std::string(UnableToReadMessage)};
    return ParseOutputDatafile(file.bytes, path, elements, results);
}

OutputReadResult ReadStepResults(const ProblemData& problem, int step, ResultsStore& results,
                                 const std::string& folder, const ComputationResults* kept) {
    const int elements = std::clamp(problem.General.NN, 0, MaxElements);
    if (kept != nullptr) return KeptStepResults(*kept, step, elements, results);
    return ReadOutputDatafile(OutputDatafilePath(folder, problem, step), elements, results);
}

OutputReadResult KeptStepResults(const ComputationResults& kept, int step, int elements,
                                 ResultsStore& results) {
    if (!kept.Has(step))
        return {false, Concat("The last computation has no results of step ", Int(step), ".")};
    std::string text;
    text.reserve(OutputDatafileSize(elements));
    FormatOutputDatafile(kept.Step(step), elements, text);
    return ParseOutputDatafile(text, Concat("of step ", Int(step)), elements, results);
}

std::string OutputDatafilePath(const std::string& folder, const ProblemData& problem, int step) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += OutputDatafileName(problem.General.FileName.view(), step).view();
    return path;
}

namespace {

// The first line of a message, without its line break.
std::string_view FirstLine(std::string_view message) {
    return message.substr(0, message.find('\n'));
}

}  // namespace

std::string_view NoResultsReason(StepOutput outcome) {
    switch (outcome) {
    case StepOutput::NotConverged:
        return FirstLine(NoConvergenceMessage);
    case StepOutput::NotWritten:
        return FirstLine(UnableToWriteMessage);
    case StepOutput::NotReached:
    case StepOutput::Written:
        break;
    }
    return {};
}

OutputDatafileWriter::OutputDatafileWriter(const ProblemData& problem, OutputWriteObserver& report,
                                           std::string folder)
    : problem_(problem), report_(report), folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    path_.reserve(folder_.size() + 160);
    text_.reserve(OutputDatafileSize(MaxElements));
}

const std::string& OutputDatafileWriter::Path(int step) {
    path_.assign(folder_);
    path_.append(OutputDatafileName(problem_.General.FileName.view(), step).view());
    return path_;
}

std::string OutputDatafileWriter::PathOf(int step) const {
    return OutputDatafilePath(folder_, problem_, step);
}

void OutputDatafileWriter::StepStarted(int step) {
    if (step != 0) return;
    outputs_ = StepOutputs{};
    // What killed runs of this problem left: "NAME.1" gives the stem NAME.
    const DatafileName first = OutputDatafileName(problem_.General.FileName.view(), 1);
    RemoveStaleOutputTemporaries(folder_, first.view().substr(0, first.view().rfind('.')));
}

void OutputDatafileWriter::StepResultsReady(int step, const StepResults& results) {
    if (step <= 0 || step > MaxStep) return;  // step 0 has no file
    const DatafileName name = OutputDatafileName(problem_.General.FileName.view(), step);
    report_.WritingOutput(name.view());
    text_.clear();
    FormatOutputDatafile(results, results.NN, text_);
    if (ReplaceFile(Path(step), text_)) {
        outputs_.outcome[step] = StepOutput::Written;
        return;
    }
    RemoveOutputDatafile(path_);
    outputs_.outcome[step] = StepOutput::NotWritten;
    report_.OutputNotWritten(name.view());
}

void OutputDatafileWriter::NoConvergence(int step) {
    if (step <= 0 || step > MaxStep) return;
    // The results of this step are not produced; an older file of its name
    // would pass for them, so it goes.
    RemoveOutputDatafile(Path(step));
    outputs_.outcome[step] = StepOutput::NotConverged;
}

StepOutput OutputDatafileWriter::Outcome(int step) const {
    return step >= 0 && step <= MaxStep ? outputs_.outcome[step] : StepOutput::NotReached;
}

bool OutputDatafileWriter::AllWritten() const {
    return std::none_of(std::begin(outputs_.outcome), std::end(outputs_.outcome),
                        [](StepOutput o) { return o == StepOutput::NotWritten; });
}

}  // namespace qvr
