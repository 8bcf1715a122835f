// qvrtool compute and min-length, run as the user runs them: output, files written, exit statuses.
#include "model/numbers.h"
#include "tests/support/engine_test_support.h"

#include "tests/support/shell_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <vector>

namespace qvr {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

class ComputeCommand : public test::InTemporaryFolder {
protected:
    ToolRun Tool(const std::string& args) const {
        // The tool runs in the test's folder; this process stays where it is.
        const std::string command =
            Concat("cd '", folder.string(), "' && '", QVRTOOL_PATH, "' ", args, " 2>stderr.txt");
        const test::ShellRun shell = test::Shell(command);
        ToolRun run{shell.status, shell.out, {}};
        run.err = Slurp("stderr.txt");
        fs::remove(folder / "stderr.txt");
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

TEST_F(ComputeCommand, OutputDatafileThatCannotBeWrittenGivesStatusOne) {
    fs::create_directory(folder / "Ex1.1");  // a folder where the file of step 1 goes
    const ToolRun run = Tool(Concat("compute ", Source("examples/Ex1.qvr")));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("qvrtool: Ex1.1: Unable to write datafile."), std::string::npos) << run.err;
    EXPECT_TRUE(Exists("Ex1.2"));  // the computation went on
}

TEST_F(ComputeCommand, OutputFolderOptionWritesTheFilesThere) {
    fs::create_directory(folder / "out");
    const ToolRun run = Tool(Concat("compute --csv --output-dir out ", Source("examples/Ex1.qvr")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Files(), std::vector<std::string>{"out"});
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(folder / "out"))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written,
              (std::vector<std::string>{"Ex1.1", "Ex1.1.csv", "Ex1.2", "Ex1.2.csv", "Ex1.envelope.csv"}));
    EXPECT_EQ(Tool("compute a.qvr --output-dir").status, 2);
}

TEST_F(ComputeCommand, OutputFolderThatIsMissingIsMadeAndOneUnderAFileIsRefused) {
    const ToolRun made = Tool(Concat("compute --output-dir new/deeper ", Source("examples/Ex1.qvr")));
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(Exists("new/deeper/Ex1.2"));
    std::ofstream(Path("plain")) << "a file, not a folder\n";
    const ToolRun refused = Tool(Concat("compute --output-dir plain/out ", Source("examples/Ex1.qvr")));
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the output folder 'plain/out' could not be created"), std::string::npos)
        << refused.err;
}

TEST_F(ComputeCommand, AnAnchorThatCarriesNothingPrintsZeroWithoutASign) {
    // Ex2's anchor is placed in step 2 before the digging goes on: its force is
    // a rounding error around zero there.
    const ToolRun run = Tool(Concat("compute ", Source("examples/Ex2.qvr")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("-0.000"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("anchor 1     0.000 kN/m"), std::string::npos) << run.out;
}

// A wall that does not stand and a fault proper both end with status 4 and
// the program's message; only the wall that collapses has a step that says so.
TEST_F(ComputeCommand, FloatingPointFaultGivesStatusFourAndTheFaultsMessage) {
    std::ifstream in(fs::path(QVR_SOURCE_DIR) / "examples" / "Test3.qvr", std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text = original;
    for (const std::string from : {"       6.901,", "       6.901,"})
        text.replace(text.find(from), from.size(), "       6.500,");
    std::ofstream(Path("Short.qvr"), std::ios::binary) << text;
    const ToolRun run = Tool("compute Short.qvr");
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(
        run.err.find("Short.qvr: loading step 1: Floating point division by zero (the wall does not stand"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("step  1  does not stand  passes "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("step  1  converged"), std::string::npos);

    // No stroke in the first layer: its springs' stiffness divides by zero.
    text = original;
    const std::string row = "     1.000,     0.001";
    text.replace(text.find(row), row.size(), "     1.000,     0.000");
    std::ofstream(Path("NoStroke.qvr"), std::ios::binary) << text;
    const ToolRun fault = Tool("compute NoStroke.qvr");
    EXPECT_EQ(fault.status, 4);
    EXPECT_NE(fault.err.find("NoStroke.qvr: loading step 0: Floating point division by zero\n"),
              std::string::npos)
        << fault.err;
    EXPECT_EQ(fault.out.find("does not stand"), std::string::npos) << fault.out;
}

TEST_F(ComputeCommand, RefusedFileAndWrongArgumentsHaveTheirStatuses) {
    std::ofstream(Path("bad.qvr")) << "user,\nname,\nproblem,\n4, 5, 1, 1, 1\n";
    EXPECT_EQ(Tool("compute bad.qvr").status, 1);
    EXPECT_EQ(Tool("compute missing.qvr").status, 1);
    EXPECT_EQ(Tool("compute").status, 2);
    EXPECT_EQ(Tool("compute a.qvr b.qvr").status, 2);
}

// The comma-separated fields of the lines of a text, "#" lines and the
// CSV header left out.
std::vector<std::vector<double>> Rows(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == 'z') continue;
        std::vector<double> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ','))
            if (cell.find_first_not_of(" \r") != std::string::npos)
                fields.push_back(ParseRealPrefix(cell.substr(cell.find_first_not_of(' '))));
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(ComputeCommand, CsvOptionWritesEveryStepBesideItsOutputDatafile) {
    const ToolRun run = Tool(Concat("compute ", Source("examples/Ex2.qvr"), " --csv"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Files(), (std::vector<std::string>{"Ex2.1", "Ex2.1.csv", "Ex2.2", "Ex2.2.csv", "Ex2.3",
                                                 "Ex2.3.csv", "Ex2.4", "Ex2.4.csv", "Ex2.envelope.csv"}));
    const std::string csv = Slurp("Ex2.4.csv");
    EXPECT_EQ(csv.rfind("z (m),w (m),M (kNm/m),Q- (kN/m),Q+ (kN/m),F (kN/m),f (kN/m2)\r\n", 0), 0u);
    // The same step as the output datafile: each file rounds by up to half a
    // unit of its last decimal (3 of z and 6 of the rest in the datafile).
    constexpr double DepthRounding = 0.0005 + 0.0000005;  // m
    constexpr double ValueRounding = 0.0000005 + 0.0000005;
    const auto table = Rows(csv);
    const auto file = Rows(Slurp("Ex2.4"));
    ASSERT_EQ(table.size(), 241u);
    ASSERT_EQ(file.size(), 241u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        ASSERT_EQ(table[i].size(), 7u) << i;
        EXPECT_NEAR(table[i][0], file[i][1], DepthRounding) << i;
        for (int k = 1; k <= 5; ++k) EXPECT_NEAR(table[i][k], file[i][k + 1], ValueRounding) << i << " " << k;
        const double f = i == 0 ? 0.0 : (table[i][3] - table[i - 1][4]) / (table[i][0] - table[i - 1][0]);
        constexpr double PressureRounding = 1e-3;  // kN/m2, from shear forces of 6 decimals over 0.025 m
        EXPECT_NEAR(table[i][6], f, PressureRounding) << i;
    }
    // The envelope: at every node the smallest and the largest w, M and Q
    // (over Q- and Q+) of the four steps, in the steps' own decimals.
    const std::string envelope = Slurp("Ex2.envelope.csv");
    EXPECT_EQ(envelope.rfind(
                  "z (m),w min (m),w max (m),M min (kNm/m),M max (kNm/m),Q min (kN/m),Q max (kN/m)\r\n", 0),
              0u);
    const auto bounds = Rows(envelope);
    std::vector<std::vector<std::vector<double>>> steps;
    for (int s = 1; s <= 4; ++s) steps.push_back(Rows(Slurp(Concat("Ex2.", Int(s), ".csv"))));
    ASSERT_EQ(bounds.size(), 241u);
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        ASSERT_EQ(bounds[i].size(), 7u) << i;
        const auto bound = [&](int qMinus, int qPlus, bool largest) {
            double v = steps[0][i][static_cast<std::size_t>(qMinus)];
            for (const auto& step : steps)
                for (const int k : {qMinus, qPlus}) {
                    const double x = step[i][static_cast<std::size_t>(k)];
                    v = largest ? std::max(v, x) : std::min(v, x);
                }
            return v;
        };
        // Envelope columns 1..6 against step columns w (1), M (2), Q- and Q+ (3, 4).
        const struct { int column, qMinus, qPlus; } pairs[] = {{1, 1, 1}, {3, 2, 2}, {5, 3, 4}};
        for (const auto& p : pairs) {
            EXPECT_EQ(bounds[i][static_cast<std::size_t>(p.column)], bound(p.qMinus, p.qPlus, false)) << i;
            EXPECT_EQ(bounds[i][static_cast<std::size_t>(p.column + 1)], bound(p.qMinus, p.qPlus, true)) << i;
        }
    }
}

TEST_F(ComputeCommand, CsvOfAStepWithoutConvergenceIsNotLeftFromAnEarlierRun) {
    std::ofstream(Path("NoConvergence.1.csv")) << "stale\n";
    const ToolRun run = Tool(Concat("--csv compute ", Source("tests/engine/data/NoConvergence.qvr")));
    EXPECT_EQ(run.status, 2);  // the option belongs after the command
    const ToolRun computed = Tool(Concat("compute --csv ", Source("tests/engine/data/NoConvergence.qvr")));
    EXPECT_EQ(computed.status, 3);
    // The envelope holds the step with results.
    EXPECT_EQ(Files(), (std::vector<std::string>{"NoConvergence.2", "NoConvergence.2.csv",
                                                 "NoConvergence.envelope.csv"}));
    EXPECT_EQ(Tool("compute --cvs a.qvr").status, 2);
}

class MinLengthCommand : public ComputeCommand {};

TEST_F(MinLengthCommand, PrintsTheShortestWallAndWritesNothingHere) {
    const ToolRun run = Tool(Concat("min-length ", Source("examples/Test3.qvr")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Minimum length of the wall: 6.885 m\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("Length for a factor 1.20 on the embedment: 7.262 m (stands)"), std::string::npos);
    EXPECT_TRUE(Files().empty());
    const ToolRun factor = Tool(Concat("min-length --factor 1.5 ", Source("examples/Test3.qvr")));
    EXPECT_EQ(factor.status, 0) << factor.err;
    EXPECT_NE(factor.out.find("factor 1.50 on the embedment: 7.828 m"), std::string::npos) << factor.out;
}

TEST_F(MinLengthCommand, RefusesBadFactorsAndFiles) {
    const std::string file = Source("examples/Test3.qvr");
    for (const char* bad : {"0.9", "10.5", "1.2x", "abc", "", "1e", "."}) {
        const ToolRun run = Tool(Concat("min-length ", file, " --factor '", bad, "'"));
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--factor must be a number from 1 to 10"), std::string::npos)
            << bad << run.err;
    }
    EXPECT_EQ(Tool(Concat("min-length ", file, " --factor")).status, 2);
    EXPECT_EQ(Tool("min-length").status, 2);
    EXPECT_EQ(Tool("min-length missing.qvr").status, 1);
    EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace qvr
