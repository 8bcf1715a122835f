// qvrtool compute, run as the user runs it: what it prints, the files it writes and its exit statuses.
#include "model/numbers.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace qvr {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ComputeCommand : public testing::InTemporaryFolder {
protected:
    ToolRun Tool(const std::string& args) const {
        const std::string command = Concat("'", QVRTOOL_PATH, "' ", args, " 2>stderr.txt");
        ToolRun run;
        std::FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = Slurp("stderr.txt");
        fs::remove("stderr.txt");
        return run;
    }
    static std::string Source(const std::string& relative) {
        return Concat("'", (fs::path(QVR_SOURCE_DIR) / relative).string(), "'");
    }
};

TEST_F(ComputeCommand, PrintsOneLineAStepAndWritesTheOutputDatafilesHere) {
    const ToolRun run = Tool(Concat("compute ", Source("examples/Test3.qvr")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string step1 = run.out.substr(run.out.find("step  1"));
    EXPECT_EQ(run.out.rfind("step  0  converged      passes  1  max|w|  0.000000 m", 0), 0u) << run.out;
    EXPECT_NE(step1.find("converged"), std::string::npos);
    EXPECT_NE(step1.find("anchor 1    40.14"), std::string::npos) << step1;
    EXPECT_EQ(Files(), std::vector<std::string>{"Test3.1"});
}

TEST_F(ComputeCommand, StepWithoutConvergenceGivesStatusThreeAndTheMessage) {
    const ToolRun run = Tool(Concat("compute ", Source("tests/engine/data/NoConvergence.qvr")));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("step  1  not converged  passes 25"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("After 25 iterations no convergence has been reached."), std::string::npos);
    EXPECT_EQ(Files(), std::vector<std::string>{"NoConvergence.2"});
}

TEST_F(ComputeCommand, FloatingPointFaultGivesStatusFourAndTheFaultsMessage) {
    std::ifstream in(fs::path(QVR_SOURCE_DIR) / "examples" / "Test3.qvr", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string from : {"       6.901,", "       6.901,"}) text.replace(text.find(from), from.size(), "       6.500,");
    std::ofstream("Short.qvr", std::ios::binary) << text;
    const ToolRun run = Tool("compute Short.qvr");
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("Short.qvr: loading step 1: Floating point division by zero"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("step  1"), std::string::npos);
}

TEST_F(ComputeCommand, RefusedFileAndWrongArgumentsHaveTheirStatuses) {
    std::ofstream("bad.qvr") << "user,\nname,\nproblem,\n4, 5, 1, 1, 1\n";
    EXPECT_EQ(Tool("compute bad.qvr").status, 1);
    EXPECT_EQ(Tool("compute missing.qvr").status, 1);
    EXPECT_EQ(Tool("compute").status, 2);
    EXPECT_EQ(Tool("compute a.qvr b.qvr").status, 2);
}

}  // namespace
}  // namespace qvr
