// The PDF and SVG files of qvrtool on a full disk and through a symlink of their name: the old
// file stays or the link is replaced, never a cut file, and the failure is the exit status.
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Examples = std::string("'") + QVR_SOURCE_DIR + "/examples/";

// Each command writes its file out.pdf or out.svg in the working folder.
const struct Case {
    const char* name;
    std::string args;
    const char* output;
} Cases[] = {
    {"print", "print " + Examples + "Ex2.qvr' out.pdf", "out.pdf"},
    {"manual", "manual out.pdf", "out.pdf"},
    {"svg chart", "sensitivity " + Examples + "Test3.qvr' --chart out.svg", "out.svg"},
    {"pdf chart", "sensitivity " + Examples + "Test3.qvr' --chart out.pdf", "out.pdf"},
};

class QvrToolFiles : public ::testing::Test {
protected:
    // limitKiB > 0: every write beyond that size fails as on a full disk
    // (EFBIG; SIGXFSZ is ignored, so the tool lives to report it).
    qvr::test::ShellRun Tool(const Case& c, int limitKiB = 0) const {
        const std::string limit =
            limitKiB > 0 ? "trap '' XFSZ; ulimit -f " + std::to_string(limitKiB) + "; " : "";
        return qvr::test::Shell("cd '" + folder.string() + "' && " + limit + "'" QVRTOOL_PATH "' " + c.args +
                                " > /dev/null 2> err.txt; s=$?; cat err.txt; exit $s");
    }
    std::string Slurp(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder other than the output datafiles and err.txt.
    std::vector<std::string> Left() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "err.txt" && !name.starts_with("Ex2.")) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    qvr::test::ScratchFolder scratch{"qvrtool-files"};
    const fs::path& folder = scratch.path();
};

TEST_F(QvrToolFiles, OnAFullDiskTheOldFileStaysAndTheToolSaysWhyWithStatus1) {
    // ulimit -f counts blocks of 512 bytes in dash and of 1024 in bash: 8
    // is well below every file here either way.
    for (const Case& c : Cases) {
        std::ofstream(folder / c.output) << "the old file\n";
        const auto run = Tool(c, 8);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find(c.output), std::string::npos) << c.name << "\n" << run.out;
        EXPECT_NE(run.out.find("could not be written completely"), std::string::npos) << c.name << "\n"
                                                                                      << run.out;
        EXPECT_TRUE(Slurp(folder / c.output) == "the old file\n") << c.name;
        EXPECT_EQ(Left(), std::vector<std::string>{c.output}) << c.name;
        fs::remove(folder / c.output);
    }
}

TEST_F(QvrToolFiles, ASymlinkOfTheNameStaysAndTheFileItLeadsToIsReplaced) {
    for (const Case& c : Cases) {
        std::ofstream(folder / "target") << "the link's target\n";
        fs::create_symlink(folder / "target", folder / c.output);
        const auto run = Tool(c);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.out;
        EXPECT_TRUE(fs::is_symlink(folder / c.output)) << c.name;
        EXPECT_GT(fs::file_size(folder / "target"), 1000u) << c.name;
        EXPECT_EQ(Left(), (std::vector<std::string>{c.output, "target"})) << c.name;
        fs::remove(folder / c.output);
        fs::remove(folder / "target");
    }
}

}  // namespace
