// Opening bad datafiles: a clear message naming the line, and the problem in
// memory exactly as it was; texts that look like comments survive a save.
#include "fault_fixture.h"

#include "model/numbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::EditedProblem;

// The default file as Save writes it, one entry a line, without line ends.
std::vector<std::string> DefaultLines() {
    const std::string text = WriteProblemText(*StartupProblem());
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
    std::string out;
    for (const std::string& line : lines) out += line + eol;
    return out;
}

// The default file with one line replaced; line numbers count from 1.
std::string WithLine(int number, const std::string& replacement) {
    std::vector<std::string> lines = DefaultLines();
    lines.at(static_cast<std::size_t>(number - 1)) = replacement;
    return Join(lines);
}

// The file as an editor saving UTF-16 (little-endian, with byte order mark) writes it.
std::string Utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char ch : ascii) {
        out += ch;
        out += '\0';
    }
    return out;
}

constexpr int ProblemNameLine = 11;
constexpr int GeneralLine = 13;
constexpr int FirstPointLine = 18;
constexpr int FirstLayerLine = 28;   // step 0, Left side, layer 1
constexpr int LastProfileLine = 96;  // profile 20

using OpenFaults = test::DatafileFaults;

TEST_F(OpenFaults, RefusedFileNamesTheLineAndLeavesEveryValueAsItWas) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // the start of the reader's message
    };
    const std::string text = Join(DefaultLines());
    const Case cases[] = {
        {"empty file", "", "The file is empty."},
        {"only comments", "#\r\n# x\r\n", "The file ends before the Licensed User (after line 2)."},
        {"cut in the middle of a layer line", text.substr(0, text.find("#   Step 1 - Right side") + 60),
         "The file ends before all layer properties are read"},
        {"UTF-16 text: a NUL starts every line", Utf16(text), "Line 4: NN = 0 lies outside"},
        {"NUL bytes in the counts", WithLine(GeneralLine, std::string("4.0, \0 100, 4, 1, 1,", 20)),
         "Line 13: NN = 0 lies outside"},
        {"huge counts", WithLine(GeneralLine, "4.0, 100, 99999999999999999999, 1, 1,"),
         "Line 13: NL = 99999999999999999999 lies outside 1..20."},
        {"layer number beyond int", WithLine(FirstLayerLine, "899999999999, 16, 20"),
         "Line 28: the layer = 899999999999 lies outside 1..20."},
        {"negative count", WithLine(GeneralLine, "4.0, 100, 4, -1, 1,"),
         "Line 13: NT = -1 lies outside 1..20."},
        {"negative point", WithLine(FirstPointLine, "-1, 0.0,"),
         "Line 18: the point = -1 lies outside 0..20."},
        {"negative layer", WithLine(FirstLayerLine, "-3, 16, 20"),
         "Line 28: the layer = -3 lies outside 1..20."},
        {"negative profile", WithLine(LastProfileLine, "-20, 0.01"),
         "Line 96: the profile = -20 lies outside 1..20."},
        {"10,000-character problem name: its rest becomes the general line",
         WithLine(ProblemNameLine, std::string(10000, 'L') + ","),
         "Line 11: NN = 0 lies outside 10..1000. (line 11 is longer than 139 characters; the rest was taken "
         "as a further line)"},
        {"value beyond the field widths", WithLine(FirstPointLine, "0, 1e308,"),
         "Line 18: Z = 1e308 is out of range. Z must lie between -999999999999.999 and 999999999999.999."},
        {"binary garbage",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0",
                     24),
         "The file ends before the File Name (after line 1)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Path("Bad.qvr");
        Put(path, c.bytes);
        auto problem = EditedProblem();
        const ProblemData before = *problem;
        AppState state;
        const OpenOutcome outcome = OpenProblem(*problem, state, path);
        EXPECT_FALSE(outcome.loaded);
        EXPECT_EQ(outcome.message.rfind(Concat("Unable to load datafile\n\nBad.qvr\n", c.reason), 0), 0u)
            << outcome.message;
        EXPECT_TRUE(outcome.message.ends_with("\n\nThe problem in memory is unchanged.")) << outcome.message;
        EXPECT_TRUE(*problem == before);
    }
}

TEST_F(OpenFaults, FileThatCannotBeReadLeavesEveryValueAsItWas) {
    struct Case {
        const char* what;
        std::function<std::string()> make;  // returns the path to open, or "" to skip
        const char* reason;
    };
    const Case cases[] = {
        {"missing file", [&] { return Path("none.qvr"); }, "cannot be opened for reading"},
        {"a folder",
         [&] {
             fs::create_directory(Path("folder.qvr"));
             return Path("folder.qvr");
         },
         "is a folder, not a datafile"},
        {"no read permission",
         [&] {
             if (geteuid() == 0) return std::string();  // root reads it regardless
             Put(Path("locked.qvr"), WriteProblemText(*StartupProblem()));
             fs::permissions(Path("locked.qvr"), fs::perms::none);
             return Path("locked.qvr");
         },
         "cannot be opened for reading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.make();
        if (path.empty()) {
            std::cout << "[ SKIPPED  ] " << c.what << ": running as root, which ignores file permissions\n";
            continue;
        }
        auto problem = EditedProblem();
        const ProblemData before = *problem;
        AppState state;
        const OpenOutcome outcome = OpenProblem(*problem, state, path);
        EXPECT_FALSE(outcome.loaded);
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << outcome.message;
        EXPECT_TRUE(*problem == before);
    }
}

// A header text may begin with "#" (typed in the grid, or read from a line
// that starts with commas). Written plainly, its line would be a comment and
// the file could not be opened again.
TEST(HeaderTexts, ThatBeginWithAHashSurviveSaveAndOpen) {
    for (const char* text : {"#", "#Name", "## two", "", " #spaced"}) {
        SCOPED_TRACE(text);
        auto saved = StartupProblem();
        saved->General.LicensedUser = Text(text);
        saved->General.FileName = Text(text);
        saved->General.ProblemName = Text(text);
        saved->Axial[1].MA = 4.0;
        auto opened = StartupProblem();
        const ReadResult r = ReadProblemText(WriteProblemText(*saved), *opened);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(opened->General.FileName, text);
        EXPECT_EQ(opened->General.ProblemName, text);
        EXPECT_EQ(opened->Axial[1].MA, 4.0);
    }
    // The same text arriving from a file keeps coming back on every save.
    auto fromFile = StartupProblem();
    ASSERT_TRUE(
        ReadProblemText(WithLine(ProblemNameLine, ",#Name that looks like a comment,"), *fromFile).ok);
    EXPECT_EQ(fromFile->General.ProblemName, "#Name that looks like a comment");
    auto again = std::make_unique<ProblemData>(*fromFile);
    ASSERT_TRUE(ReadProblemText(WriteProblemText(*fromFile), *again).ok);
    EXPECT_TRUE(*again == *fromFile);
}

TEST(ProblemReader, QuotesARefusedLargeNumberAsTheFileHoldsIt) {
    const std::string range = " is out of range. Z must lie between -999999999999.999 and 999999999999.999.";
    const struct {
        std::string field;
        std::string message;
    } cases[] = {
        {"1e308", "Line 18: Z = 1e308" + range},
        {"1000000000000", "Line 18: Z = 1000000000000" + range},
        {"-1" + std::string(100, '0'), "Line 18: Z = -1" + std::string(22, '0') + "..." + range},
    };
    for (const auto& c : cases) {
        auto problem = StartupProblem();
        EXPECT_EQ(ReadProblemText(WithLine(FirstPointLine, "0, " + c.field + ","), *problem).message,
                  c.message);
    }
    auto problem = StartupProblem();
    EXPECT_TRUE(ReadProblemText(WithLine(FirstPointLine, "0, -999999999999.999,"), *problem).ok);
}

}  // namespace
}  // namespace qvr
