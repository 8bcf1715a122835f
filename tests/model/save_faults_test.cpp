// Saving when the system refuses the write: the old file stays as it was and
// the Save command reports the failure instead of success.
#include "fault_fixture.h"

#include <gtest/gtest.h>

#include "model/numbers.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test::EditedProblem;
using test::Slurp;

class SaveFaults : public test::DatafileFaults {
protected:
    // An earlier save of the default problem under Wall.qvr.
    void SetUp() override {
        target = Path("Wall.qvr");
        auto old = StartupProblem();
        old->General.FileName = Text("Wall.qvr");
        oldBytes = WriteProblemText(*old);
        ASSERT_TRUE(WriteFileSafely(target, oldBytes).ok);
    }

    // What every failed save must show: the failure reported with its reason,
    // the name in memory unchanged, the old file byte for byte as it was and
    // no temporary file left beside it.
    void ExpectFailedSave(const SaveOutcome& outcome, const std::string& fileNameAfter,
                          const std::string& reason) {
        EXPECT_EQ(outcome.kind, SaveOutcome::Failed);
        EXPECT_EQ(outcome.message.rfind("Datafile not saved\n\n", 0), 0u) << outcome.message;
        EXPECT_NE(outcome.message.find(reason), std::string::npos) << outcome.message;
        EXPECT_EQ(fileNameAfter, "Edited.qvr");
        EXPECT_EQ(Slurp(target), oldBytes);
        EXPECT_EQ(FilesInFolder(), 1u);
    }

    std::unique_ptr<ProblemData> Edited() {
        auto p = EditedProblem();
        p->General.FileName = Text("Edited.qvr");
        return p;
    }

    std::string target;
    std::string oldBytes;
};

TEST_F(SaveFaults, OverAReadOnlyFileKeepsItAndItsPermissions) {
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(target, readOnly);
    auto p = Edited();
    const SaveOutcome outcome = SaveProblem(*p, target, 0);
    ExpectFailedSave(outcome, p->General.FileName.str(), "read-only");
    EXPECT_EQ(fs::status(target).permissions(), readOnly);
}

TEST_F(SaveFaults, IntoAFolderWithoutWritePermissionKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root, which ignores folder permissions";
    fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
    auto p = Edited();
    const SaveOutcome outcome = SaveProblem(*p, target, 0);
    fs::permissions(Folder(), fs::perms::owner_all);
    ExpectFailedSave(outcome, p->General.FileName.str(), "cannot be created");
}

// A full disk, made with a file size limit in a child process: every write
// beyond the limit fails with EFBIG (SIGXFSZ is ignored so the child lives to
// report). The limit is far below the size of the new file.
TEST_F(SaveFaults, OntoAFullDiskKeepsTheOldFileAndReportsTheFailure) {
    constexpr rlim_t FileSizeLimit = 2048;  // bytes; the new file is several times larger
    auto p = Edited();
    ASSERT_GT(WriteProblemText(*p).size(), 2 * FileSizeLimit);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(pipeFds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{FileSizeLimit, FileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        const SaveOutcome outcome = SaveProblem(*p, target, 0);
        // Kind, the name in memory and the message, one per line.
        const std::string report = std::to_string(static_cast<int>(outcome.kind)) + "\n" +
                                   p->General.FileName.str() + "\n" + outcome.message;
        const bool sent =
            write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 4);
    }
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;

    const std::size_t first = report.find('\n');
    const std::size_t second = report.find('\n', first + 1);
    ASSERT_NE(second, std::string::npos) << report;
    SaveOutcome outcome;
    outcome.kind = static_cast<SaveOutcome::Kind>(std::stoi(report.substr(0, first)));
    outcome.message = report.substr(second + 1);
    ExpectFailedSave(outcome, report.substr(first + 1, second - first - 1),
                     "could not be written completely");
}

// An earlier save killed between writing and renaming left its temporary
// file; the next save of that name clears it away, and nobody else's.
TEST_F(SaveFaults, AStaleTemporaryFileOfTheSameNameIsRemovedByTheNextSave) {
    for (const char* name :
         {".Wall.qvr.tmp123456", ".Wall.qvr.tmp7", ".Other.qvr.tmp5", ".Wall.qvr.tmpx", "Wall.qvr.bak"})
        Put(Path(name), "left over");
    ASSERT_TRUE(WriteFileSafely(target, "new bytes").ok);
    EXPECT_EQ(Slurp(target), "new bytes");
    EXPECT_FALSE(fs::exists(Path(".Wall.qvr.tmp123456")));
    EXPECT_FALSE(fs::exists(Path(".Wall.qvr.tmp7")));
    for (const char* kept : {".Other.qvr.tmp5", ".Wall.qvr.tmpx", "Wall.qvr.bak"})
        EXPECT_EQ(Slurp(Path(kept)), "left over") << kept;
}

// Saves of one file at once, as from several processes: each save's clean-up
// leaves the others' live temporaries alone, so every save succeeds and the
// file is always one save's whole text.
TEST_F(SaveFaults, SavesOfOneFileAtOnceAllSucceedAndLeaveOneWholeFile) {
    constexpr int Savers = 8;
    constexpr int Saves = 50;
    std::vector<std::string> texts;
    texts.reserve(Savers);
    for (int k = 0; k < Savers; ++k) texts.emplace_back(20000, static_cast<char>('a' + k));
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    threads.reserve(Savers);
    for (int k = 0; k < Savers; ++k)
        threads.emplace_back([&, k] {
            for (int n = 0; n < Saves; ++n)
                if (!WriteFileSafely(target, texts[static_cast<std::size_t>(k)]).ok) ++failures;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), Slurp(target)), texts.end());
    EXPECT_EQ(FilesInFolder(), 1u);
}

// The reader takes no more than a datafile can hold: a larger file is refused
// by its size, a device that never ends once the bound is passed.
TEST_F(SaveFaults, TheReaderRefusesWhatIsLargerThanAnyDatafileBeforeReadingItWhole) {
    const std::string large = Path("Large.qvr");
    Put(large, "");
    fs::resize_file(large, std::uintmax_t{1} << 32);  // sparse: 4 GiB that take no room
    for (const std::string& path : {large, std::string("/dev/zero")}) {
        auto p = StartupProblem();
        const ReadResult read = ReadProblemFile(path, *p);
        EXPECT_FALSE(read.ok) << path;
        EXPECT_NE(read.message.find("is larger than any such file can be (more than 1048576 bytes)"),
                  std::string::npos)
            << read.message;
    }
}

// The new bytes are on the disk before the rename makes them the file. The
// test runs itself under strace (when there is one) to see the system calls.
TEST(SafeSaveSync, TheTemporaryFileIsSyncedBeforeItIsRenamed) {
    if (const char* child = std::getenv("QVR_SYNC_TARGET")) {
        ASSERT_TRUE(WriteFileSafely(child, "synced bytes").ok);
        return;
    }
    if (std::system("command -v strace > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    const test::ScratchFolder folder("qvr-sync");
    const std::string log = folder.Path("calls.log");
    const std::string synced = folder.Path("Synced.qvr");
    const std::string command =
        Concat("QVR_SYNC_TARGET='", synced,
               "' strace -f -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o '", log, "' /proc/",
               Int(getpid()), "/exe --gtest_filter=SafeSaveSync.* > /dev/null 2>&1");
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    const std::string calls{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ifstream written(synced);
    std::string bytes;
    std::getline(written, bytes);
    if (status != 0 && calls.empty()) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(bytes, "synced bytes");
    const std::size_t sync = calls.find("sync(");
    const std::size_t rename = calls.find("Synced.qvr.tmp");
    ASSERT_NE(rename, std::string::npos) << calls;
    EXPECT_LT(sync, rename) << calls;
}

}  // namespace
}  // namespace qvr
