// qvrtool's writers under a file size limit, over read-only and restricted
// files and after killed runs: a message and the old file, never a silent
// death, a replaced read-only file, a widened mode or a user's file removed.
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Examples = std::string(QVR_SOURCE_DIR) + "/examples/";
const std::string Tool = std::string("'") + QVRTOOL_PATH + "' ";

// An output file that cannot be written is removed (an older one would pass
// for this computation's results); every other file keeps its old contents.
const struct Writer {
    const char* name;
    std::string command;
    const char* output;  // a file the command writes, larger than 2 KiB
    const char* failure;
    bool keepsOldFile;
} Writers[] = {
    {"save", Tool + "roundtrip '" + Examples + "Ex2.qvr' out.qvr", "out.qvr", "disk is full", true},
    {"output datafile", Tool + "compute '" + Examples + "Ex2.qvr'", "Ex2.1",
     "Ex2.1: Unable to write datafile", false},
    {"step CSV", Tool + "compute --csv '" + Examples + "Ex2.qvr'", "Ex2.1.csv",
     "Ex2.1.csv: Unable to write datafile", false},
    {"print", Tool + "print '" + Examples + "Ex2.qvr' out.pdf", "out.pdf", "could not be written completely",
     true},
    {"sensitivity CSV", Tool + "sensitivity '" + Examples + "Ex2.qvr' --csv out.csv", "out.csv",
     "disk is full", true},
    {"SVG chart", Tool + "sensitivity '" + Examples + "Test3.qvr' --chart out.svg", "out.svg", "disk is full",
     true},
};

class WriterFaults : public ::testing::Test {
protected:
    qvr::test::ShellRun Run(const std::string& prefix, const std::string& command) const {
        return qvr::test::Shell("cd '" + folder.string() + "' && " + prefix + command + " 2>&1 >/dev/null");
    }
    std::string Slurp(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename());
        return names;
    }
    fs::perms Mode(const std::string& name) const { return fs::status(folder / name).permissions(); }
    void Empty() const {
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    }
    qvr::test::ScratchFolder scratch{"writer-faults"};
    const fs::path& folder = scratch.path();
};

// Under ulimit -f a write past the limit raises SIGXFSZ, which would end the
// process without a word; the writers ignore it and fail with a message.
TEST_F(WriterFaults, AFileSizeLimitFailsTheWriteWithAMessageAndKeepsTheOldFile) {
    for (const Writer& w : Writers) {
        SCOPED_TRACE(w.name);
        std::ofstream(folder / w.output) << "the old file\n";
        const qvr::test::ShellRun run = Run("ulimit -f 2; ", w.command);
        EXPECT_EQ(run.status, 1) << run.out;  // not killed by the signal
        EXPECT_NE(run.out.find(w.failure), std::string::npos) << run.out;
        if (w.keepsOldFile) {
            EXPECT_EQ(Slurp(w.output), "the old file\n");
        } else {
            EXPECT_FALSE(fs::exists(folder / w.output));
        }
        EXPECT_EQ(Hidden(), std::vector<std::string>{});  // no temporary left
        Empty();
    }
}

// An output keeps the mode of the file it replaces (a 0600 file stays
// private); a new one is 0644 less the umask, never writable by all.
TEST_F(WriterFaults, OutputsKeepTheModeOfTheFileTheyReplace) {
    for (const Writer& w : Writers) {
        SCOPED_TRACE(w.name);
        std::ofstream(folder / w.output) << "the old file\n";
        fs::permissions(folder / w.output, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(Run("", w.command).status, 0);
        EXPECT_GT(Slurp(w.output).size(), 1000u);
        EXPECT_EQ(Mode(w.output), fs::perms::owner_read | fs::perms::owner_write);
        Empty();
        ASSERT_EQ(Run("umask 0; ", w.command).status, 0);
        EXPECT_EQ(Mode(w.output), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                      fs::perms::others_read);
        Empty();
    }
}

TEST_F(WriterFaults, AReadOnlyPdfIsRefusedAsAReadOnlyDatafileIs) {
    for (const char* file : {"out.pdf", "out.qvr"}) {
        SCOPED_TRACE(file);
        std::ofstream(folder / file) << "the old file\n";
        fs::permissions(folder / file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string command = std::string(file) == "out.pdf"
                                        ? "print '" + Examples + "Ex2.qvr' out.pdf --only general"
                                        : "roundtrip '" + Examples + "Ex2.qvr' out.qvr";
        const qvr::test::ShellRun run = Run("", Tool + command);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("is read-only"), std::string::npos) << run.out;
        EXPECT_EQ(Slurp(file), "the old file\n");
    }
}

// A killed print leaves its temporary; the next print of the file removes it.
// A compute removes the temporaries of its own output files only.
TEST_F(WriterFaults, TheNextRunRemovesOnlyTheTemporariesOfItsOwnFiles) {
    const struct {
        const char* name;
        bool removed;
    } files[] = {{".out.pdf.tmp81723", true},       {".Ex2.1.tmp5", true},
                 {".Ex2.4.csv.tmp66", true},        {".Ex2.envelope.csv.tmp7", true},
                 {".out.pdf.notes", false},         {".Ex2.notes.tmp5", false},
                 {".Ex2.1.old.tmp3", false},        {".Ex2.qvr.tmp9", false},
                 {".out.pdf.tmp", false},           {".other.pdf.tmp12", false},
                 {".Ex2.1.tmp1234567890123", false}};
    for (const auto& f : files) std::ofstream(folder / f.name) << "left\n";
    ASSERT_EQ(Run("", Tool + "print '" + Examples + "Ex2.qvr' out.pdf --only general").status, 0);
    ASSERT_EQ(Run("", Tool + "compute --csv '" + Examples + "Ex2.qvr'").status, 0);
    for (const auto& f : files) EXPECT_EQ(fs::exists(folder / f.name), !f.removed) << f.name;
}

}  // namespace
