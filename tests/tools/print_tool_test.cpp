// qvrtool print: the whole print job of a datafile into a PDF file, read back
// with poppler's tools.
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

using qvr::test::ShellRun;

ShellRun Shell(const std::string& command) {
    return qvr::test::Shell(command + " 2>&1");
}

// Runs in a temporary folder, where the output datafiles of the computation go.
class QvrToolPrint : public ::testing::Test {
protected:
    ShellRun Tool(const std::string& args) const {
        return Shell("cd '" + folder.string() + "' && '" QVRTOOL_PATH "' print " + args);
    }
    std::string PdfText() const {
        return Shell("pdftotext -layout '" + (folder / "out.pdf").string() + "' -").out;
    }
    std::string PdfInfo() const { return Shell("pdfinfo '" + (folder / "out.pdf").string() + "'").out; }
    qvr::test::ScratchFolder scratch{"qvrtool-print"};
    const fs::path& folder = scratch.path();
};

const std::string Ex2 = std::string("'") + QVR_SOURCE_DIR + "/examples/Ex2.qvr'";

TEST_F(QvrToolPrint, PrintsDataAndResultsOfAnExampleComputedFirst) {
    const ShellRun run = Tool(Ex2 + " out.pdf");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(fs::exists(folder / "Ex2.1"));  // printed from memory: no output datafile unless asked
    const std::string text = PdfText();
    for (const char* expected : {"QVR2000 - Sheet Pile Wall", "Page 1", "General Data", "Data of Layers",
                                 "Data of Anchors and Lateral Forces", "Data of Axial Forces and Moment",
                                 "Catalogue of Profiles", "Cross Sections", "Results after Step 1 :",
                                 "Results after Step 4 :", "Maxima :", "Printed by QVR2000"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    EXPECT_NE(PdfInfo().find("(A4)"), std::string::npos);
}

// The results print from the computation in memory: what lies in the folder
// under the names of the output datafiles (another run's files, a folder) is
// neither read nor replaced, unless --output-dir asks for the files.
TEST_F(QvrToolPrint, ResultsPrintFromMemoryWhateverTheFolderHoldsUnderTheirNames) {
    fs::create_directory(folder / "Ex2.2");
    std::ofstream(folder / "Ex2.3") << "# another run's step 3\r\n";
    const ShellRun run = Tool(Ex2 + " out.pdf --only tables");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = PdfText();
    EXPECT_EQ(text.find("No results"), std::string::npos) << text;
    for (const char* expected : {"Results after Step 2 :", "Results after Step 3 :"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(fs::is_directory(folder / "Ex2.2"));
    EXPECT_EQ(Shell("cat '" + (folder / "Ex2.3").string() + "'").out, "# another run's step 3\r\n");
    EXPECT_FALSE(fs::exists(folder / "Ex2.1"));
}

TEST_F(QvrToolPrint, OutputDirWritesTheFilesAndOneThatCannotBeWrittenSetsTheStatus) {
    fs::create_directory(folder / "out");
    fs::create_directory(folder / "out" / "Ex2.2");  // a folder where the file of step 2 goes
    const ShellRun run = Tool(Ex2 + " out.pdf --only tables --output-dir out");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Ex2.2: Unable to write datafile."), std::string::npos) << run.out;
    for (const char* written : {"Ex2.1", "Ex2.3", "Ex2.4"})
        EXPECT_TRUE(fs::is_regular_file(folder / "out" / written));
    // The printout still has every step's results, from memory.
    const std::string text = PdfText();
    EXPECT_NE(text.find("Results after Step 2 :"), std::string::npos) << text;
    EXPECT_EQ(text.find("No results"), std::string::npos) << text;
    EXPECT_EQ(Tool(Ex2 + " out.pdf --output-dir nowhere").status, 1);
}

TEST_F(QvrToolPrint, OnlyTheChosenReportsOnTheChosenPaper) {
    const ShellRun run = Tool(Ex2 + " out.pdf --only general,axial --page letter");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("1 page"), std::string::npos) << run.out;
    const std::string text = PdfText();
    EXPECT_NE(text.find("Data of Axial Forces and Moment"), std::string::npos);
    EXPECT_EQ(text.find("Data of Layers"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "Ex2.1"));  // no results wanted, nothing computed
    EXPECT_NE(PdfInfo().find("(letter)"), std::string::npos) << PdfInfo();
}

TEST_F(QvrToolPrint, PrintsTheSummaryAndTheEarthPressuresAlone) {
    const ShellRun run = Tool(Ex2 + " out.pdf --only summary,pressures");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = PdfText();
    for (const char* expected :
         {"Summary of Results", "Envelope of all Steps :", "Earth Pressures after Step 1 :",
          "Earth Pressures after Step 4 :", "mobilised stress"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.find("Results after Step 1 :"), std::string::npos);
    // The PDF carries the problem's name as its title.
    EXPECT_NE(PdfInfo().find("Title:           Ex 2: anchored wall"), std::string::npos) << PdfInfo();
}

TEST_F(QvrToolPrint, TheMinimumLengthPrintsOnTheSummaryPage) {
    const ShellRun run = Tool(Ex2 + " out.pdf --only minlength");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string text = PdfText();
    EXPECT_NE(text.find("Summary of Results"), std::string::npos);
    EXPECT_NE(text.find("Minimum Length :"), std::string::npos);
}

// A wall that does not stand: the summary says why, and the status is the fault's.
TEST_F(QvrToolPrint, AWallThatDoesNotStandPrintsTheFaultOnTheSummary) {
    std::ostringstream source;
    source << std::ifstream(QVR_SOURCE_DIR "/examples/Test3.qvr").rdbuf();
    std::string datafile = source.str();
    for (const auto& [from, to] : {std::pair("       6.901,     400", "       6.500,     400"),
                                   std::pair("     3,       6.901,", "     3,       6.500,")})
        datafile.replace(datafile.find(from), std::string(from).size(), to);
    std::ofstream(folder / "short.qvr") << datafile;
    const ShellRun run = Tool("short.qvr out.pdf --only summary");
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_NE(PdfText().find("No results: Floating point division by zero in loading step 1"),
              std::string::npos)
        << PdfText();
}

TEST_F(QvrToolPrint, RefusesBadArgumentsAndUnreadableProblemsWithAMessage) {
    const struct {
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {Ex2 + " out.pdf --only general,tabels", 2, "unknown report 'tabels'"},
        {Ex2 + " out.pdf --page a3", 2, "unknown page size 'a3'"},
        {Ex2 + " out.pdf --only", 2, "--only needs a value"},
        {Ex2 + " out.pdf --only ''", 2, "--only needs at least one report"},
        {Ex2, 2, "wrong number of arguments"},
        {"missing.qvr out.pdf", 1, "missing.qvr"},
        {Ex2 + " /nonexistent-folder/out.pdf", 1, "cannot be created in the folder '/nonexistent-folder'"},
    };
    for (const auto& c : cases) {
        const ShellRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_FALSE(fs::exists(folder / "out.pdf")) << c.args;
    }
}

}  // namespace
