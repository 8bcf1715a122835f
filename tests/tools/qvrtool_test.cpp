// qvrtool's file commands, run as the user runs them: exit statuses, output and the files written.
#include "model/datafile.h"

#include "tests/support/scratch_folder.h"
#include "tests/support/shell_run.h"
#include "tests/support/slurp.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace qvr {
namespace {

namespace fs = std::filesystem;

using ToolRun = test::ShellRun;

class QvrTool : public ::testing::Test {
protected:
    // Runs qvrtool in the temporary folder.
    ToolRun Tool(const std::string& args) const {
        const std::string command = "cd '" + folder.string() + "' && '" QVRTOOL_PATH "' " + args + " 2>&1";
        return test::Shell(command);
    }
    std::string Slurp(const std::string& name) const { return test::Slurp(folder / name); }
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }
    qvr::test::ScratchFolder scratch{"qvrtool"};
    const fs::path& folder = scratch.path();
};

TEST_F(QvrTool, NewWritesTheStartupProblemAsSaveWouldWriteIt) {
    ASSERT_EQ(Tool("new Wall.qvr").status, 0);
    auto expected = StartupProblem();
    expected->General.FileName = Text("Wall.qvr");
    EXPECT_EQ(Slurp("Wall.qvr"), WriteProblemText(*expected));
    EXPECT_EQ(Files(), std::set<std::string>{"Wall.qvr"});
}

TEST_F(QvrTool, CheckPrintsTheCountsOrRefusesWithTheReadersMessage) {
    ASSERT_EQ(Tool("new A.qvr").status, 0);
    const ToolRun good = Tool("check A.qvr");
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.out, "Length 4.000  NN 100  NL 4  NT 1  NP 1\n");
    std::ofstream(folder / "bad.qvr") << "user,\nname,\nproblem,\n4, 5, 1, 1, 1\n";
    const ToolRun bad = Tool("check bad.qvr");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("Line 4: NN = 5 lies outside 10..1000."), std::string::npos) << bad.out;
    EXPECT_EQ(Tool("check missing.qvr").status, 1);
}

TEST_F(QvrTool, RoundtripRewritesAnEditedFileInTheProgramsFormat) {
    ASSERT_EQ(Tool("new A.qvr").status, 0);
    std::string text = Slurp("A.qvr");
    const std::string from = "     3,       3.000,";
    text.replace(text.find(from), from.size(), "3;3.25");
    std::ofstream(folder / "edited.qvr", std::ios::binary) << text;
    ASSERT_EQ(Tool("roundtrip edited.qvr B.qvr").status, 0);
    const std::string out = Slurp("B.qvr");
    EXPECT_NE(out.find("     3,       3.250,\r\n"), std::string::npos);
    EXPECT_NE(out.find("#  File Name\r\nB.qvr,\r\n"), std::string::npos) << "named as saved";
    EXPECT_EQ(Tool("roundtrip missing.qvr C.qvr").status, 1);
    EXPECT_FALSE(fs::exists(folder / "C.qvr"));
}

TEST_F(QvrTool, RefusesUnknownCommandsAndWrongArgumentsWithAUsageLine) {
    const char* cases[] = {"",
                           "frobnicate",
                           "new",
                           "new a.qvr b.qvr",
                           "check",
                           "roundtrip a.qvr",
                           "help frobnicate",
                           "help compute print"};
    for (const char* args : cases) {
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_NE(run.out.find("usage: qvrtool"), std::string::npos) << args;
    }
    const ToolRun help = Tool("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("roundtrip IN.qvr OUT.qvr"), std::string::npos);
    EXPECT_TRUE(Files().empty());
}

TEST_F(QvrTool, VersionAndHelpOfOneCommandAnswerWithoutTouchingFiles) {
    const ToolRun version = Tool("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "qvrtool " QVR_VERSION "\n");
    // "help COMMAND" is "COMMAND --help"; "help" alone is "--help".
    for (const char* command : {"compute", "print", "min-length", "new"}) {
        const ToolRun help = Tool(std::string("help ") + command);
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out, Tool(std::string(command) + " --help").out) << command;
        EXPECT_EQ(help.out.rfind(std::string("usage: qvrtool ") + command + " ", 0), 0u) << help.out;
    }
    EXPECT_EQ(Tool("help").out, Tool("--help").out);
    // Every report --only takes is named in print's help.
    const ToolRun print = Tool("help print");
    for (const char* report : {"general", "sections", "verification", "minlength", "letter"})
        EXPECT_NE(print.out.find(report), std::string::npos) << report;
    EXPECT_NE(Tool("help compute").out.find("created"), std::string::npos);
    EXPECT_TRUE(Files().empty());
}

// The answer of every command is its standard output: when it cannot be
// written (a full disk behind the redirection), the command fails with the
// reason instead of exiting 0, even a shard job whose work was done.
TEST_F(QvrTool, AStandardOutputThatCannotBeWrittenFailsEveryCommand) {
    const std::string test3 = std::string("'") + QVR_SOURCE_DIR + "/examples/Test3.qvr'";
    ASSERT_EQ(Tool("reliability " + test3 + " --samples 20 --cov Kp=0.1 --shard 1/1 > shard.txt").status, 0);
    for (const std::string& args :
         {std::string("--help"), "check " + test3, "compute " + test3, "min-length " + test3,
          "sensitivity " + test3, "reliability " + test3 + " --samples 20 --cov Kp=0.1",
          "reliability " + test3 + " --samples 20 --cov Kp=0.1 --shard 1/2",
          std::string("reliability-merge shard.txt")}) {
        const std::string command =
            "cd '" + folder.string() + "' && '" QVRTOOL_PATH "' " + args + " 2>&1 > /dev/full";
        const ToolRun run = test::Shell(command);
        EXPECT_EQ(run.status, 1) << args << "\n" << run.out;
        EXPECT_NE(run.out.find("the standard output could not be written"), std::string::npos) << args << "\n"
                                                                                               << run.out;
    }
}

TEST_F(QvrTool, LinksNoQtAndSaysWhyWhenItsDrawingPartIsMissing) {
    const ToolRun needed = test::Shell("readelf -d '" QVRTOOL_PATH "'");
    ASSERT_EQ(needed.status, 0);
    EXPECT_NE(needed.out.find("NEEDED"), std::string::npos);
    EXPECT_EQ(needed.out.find("libQt"), std::string::npos) << needed.out;

    // A qvrtool alone in a folder has no qvrtool-qt beside it to hand the drawing commands to.
    fs::copy_file(QVRTOOL_PATH, folder / "qvrtool");
    ASSERT_EQ(Tool("new A.qvr").status, 0);
    for (const char* args : {"print A.qvr A.pdf", "manual M.pdf", "sensitivity A.qvr --chart A.svg"}) {
        const ToolRun run = test::Shell("cd '" + folder.string() + "' && ./qvrtool " + args + " 2>&1");
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_NE(run.out.find("qvrtool-qt, which cannot be started"), std::string::npos) << run.out;
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"A.qvr", "qvrtool"}));
}

}  // namespace
}  // namespace qvr
