// Shear forces of a converged step and the output datafile: its name, writer and reader.
#include "engine/results.h"

#include "engine/fixed_format.h"
#include "engine/state.h"
#include "model/numbers.h"
#include "model/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace qvr {

namespace {

constexpr std::string_view Separator = "########################";
constexpr std::string_view Title = "#  QVR2000 : Output Data";
constexpr std::string_view ColumnHeads = "#    I         Z         W            M"
                                         "            Q-           Q+           F";
constexpr std::string_view Eol = "\r\n";
constexpr std::size_t MaxStemChars = 24;

bool IsFieldSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// The fields of one line, split at runs of separators.
class FieldSplitter {
public:
    explicit FieldSplitter(std::string_view line) : line_(line) {}
    std::string_view Next() {
        while (pos_ < line_.size() && IsFieldSeparator(line_[pos_])) ++pos_;
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !IsFieldSeparator(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

// Collects the bytes of an output datafile in a fixed buffer and hands them
// to the file in large pieces.
class ChunkWriter {
public:
    explicit ChunkWriter(std::FILE* file) : file_(file) {}
    // Room for one more line of formatted numbers, flushing first if needed.
    char* Reserve() {
        if (sizeof buffer_ - used_ < MaxLine) Flush();
        return buffer_ + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }
    void Line(std::string_view text) {
        char* p = Reserve();
        std::memcpy(p, text.data(), text.size());
        std::memcpy(p + text.size(), Eol.data(), Eol.size());
        Commit(p + text.size() + Eol.size());
    }
    void Flush() {
        if (used_ > 0 && std::fwrite(buffer_, 1, used_, file_) != used_) ok_ = false;
        used_ = 0;
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    static constexpr std::size_t MaxLine = 8 * MaxFormattedChars;
    std::FILE* file_;
    char buffer_[1 << 16];
    std::size_t used_ = 0;
    bool ok_ = true;
};

}  // namespace

void ComputeShearForces(EngineState& engine, int elements, int layers) {
    ResultsStore& r = engine.Results;
    const SoilSprings& springs = engine.Springs;
    std::fill(r.F, r.F + elements + 1, 0.0);
    for (int j = 0; j <= layers; ++j) {
        const int n = engine.PointNode[j];
        r.F[n] = engine.Points.PointLoad[j] - engine.Points.AnchorStiffness[j] * r.w[n];
    }
    r.QMinus[0] = 0.0;
    r.QPlus[0] = r.QMinus[0] + r.F[0];
    for (int i = 1; i <= elements; ++i) {
        r.QMinus[i] = r.QPlus[i - 1] + springs.ElementForce[i - 1] -
                      springs.ElementStiffness[i - 1] * (r.w[i - 1] + r.w[i]) / 2.0;
        r.QPlus[i] = r.QMinus[i] + r.F[i];
    }
}

void DatafileName::Append(std::string_view part) {
    const std::size_t n = std::min(part.size(), sizeof text_ - 1 - size_);
    std::memcpy(text_ + size_, part.data(), n);
    size_ += n;
    text_[size_] = '\0';
}

DatafileName OutputDatafileName(std::string_view fileName, int step) {
    // The system takes a name only up to a NUL; the stem must end there too,
    // or every step would write the same file.
    fileName = fileName.substr(0, fileName.find('\0'));
    const std::size_t slash = fileName.find_last_of("/\\");
    std::string_view stem = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    stem = stem.substr(0, stem.find('.'));
    stem = Utf8Prefix(stem, MaxStemChars);
    if (stem.empty()) stem = FallbackOutputStem;
    DatafileName name;
    name.Append(stem);
    name.Append(".");
    char digits[24];
    name.Append(std::string_view(digits, static_cast<std::size_t>(FormatInt(digits, step, 0) - digits)));
    return name;
}

bool WriteOutputDatafile(const DatafileName& name, const ResultsStore& results, int elements) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) return false;
    std::setvbuf(file, nullptr, _IONBF, 0);  // the writer hands over whole chunks
    ChunkWriter writer(file);
    writer.Line(Separator);
    writer.Line(Title);
    writer.Line(Separator);
    writer.Line(ColumnHeads);
    writer.Line(Separator);
    for (int i = 0; i <= elements; ++i) {
        char* p = writer.Reserve();
        p = FormatInt(p, i, 6);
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
        writer.Commit(p);
    }
    writer.Flush();
    const bool closed = std::fclose(file) == 0;
    if (!writer.ok() || !closed) {
        RemoveOutputDatafile(name);
        return false;
    }
    return true;
}

void RemoveOutputDatafile(const DatafileName& name) {
    std::remove(name.c_str());
}

OutputReadResult ReadOutputDatafile(const std::string& name, int elements, ResultsStore& results) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return {false, std::string(UnableToReadMessage)};
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();

    auto read = std::make_unique<ResultsStore>(results);
    const int wanted = elements + 1;
    int taken = 0;
    std::size_t pos = 0;
    while (taken < wanted && pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        ++taken;
        FieldSplitter fields(line);
        const int i = ParseIntPrefix(fields.Next());
        if (i < 0 || i > elements) continue;  // no such node: the line places nothing
        read->z[i] = ParseRealPrefix(fields.Next());
        read->w[i] = ParseRealPrefix(fields.Next());
        read->M[i] = ParseRealPrefix(fields.Next());
        read->QMinus[i] = ParseRealPrefix(fields.Next());
        read->QPlus[i] = ParseRealPrefix(fields.Next());
    }
    if (taken < wanted) {
        return {false, Concat("The output datafile ", name, " ends after ", Int(taken), " of ", Int(wanted),
                              " node lines.")};
    }
    results = *read;
    return {true, {}};
}

double ResultantSoilPressure(const ResultsStore& results, int node) {
    if (node <= 0) return 0.0;
    const double length = results.z[node] - results.z[node - 1];
    if (length == 0.0) return 0.0;
    return (results.QMinus[node] - results.QPlus[node - 1]) / length;
}

}  // namespace qvr
