// Output files written through a new temporary file and renamed over their target.
#include "results/safe_file.h"

#include "model/file_io.h"

#include "tests/support/engine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace qvr {
namespace {

namespace fs = std::filesystem;

class SafeFile : public test::InTemporaryFolder {};

TEST_F(SafeFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    std::ofstream(Path("A.1")) << "old\n";
    ASSERT_TRUE(ReplaceFile(Path("A.1"), "new\n"));
    EXPECT_EQ(Slurp("A.1"), "new\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"A.1"});
}

// A symlink stays a symlink (as /dev/stdout must when the output goes to a
// file): the file it leads to is replaced, and removed when the step fails.
TEST_F(SafeFile, FollowsASymlinkOfThatNameToTheFileItLeadsTo) {
    fs::create_directory(Path("real"));
    std::ofstream(Path("real/elsewhere")) << "old\n";
    fs::create_symlink(Path("real/elsewhere"), Path("A.1"));
    ASSERT_TRUE(ReplaceFile(Path("A.1"), "new\n"));
    EXPECT_TRUE(fs::is_symlink(Path("A.1")));
    EXPECT_EQ(Slurp("real/elsewhere"), "new\n");
    EXPECT_EQ(fs::directory_iterator(Path("real"))->path().filename(), "elsewhere");  // no temporary left
    EXPECT_TRUE(RemoveFile(Path("A.1")));
    EXPECT_TRUE(fs::is_symlink(Path("A.1")));
    EXPECT_FALSE(fs::exists(Path("real/elsewhere")));
}

// A killed writer's temporary file goes with the next computation's clean-up;
// a live writer's stays, and so does every file of another problem.
TEST_F(SafeFile, CleanUpRemovesOnlyTemporariesNoLiveWriterHolds) {
    std::ofstream(Path("A.1")) << "old\n";
    // Only the temporaries of A's output files go: hidden files of the user's
    // that merely start with ".A." and end in ".tmp" and digits stay.
    const struct {
        const char* name;
        bool removed;
    } files[] = {{".A.1.tmp123456", true},
                 {".A.2.csv.tmp7", true},
                 {".A.envelope.csv.tmp42", true},
                 {".B.1.tmp5", false},
                 {".A.1.tmpx", false},
                 {".A.notes.tmp5", false},
                 {".A.1.backup.tmp3", false},
                 {".A.1.tmp1234567890123", false},
                 {".A.qvr.tmp8", false},
                 {".A.123.tmp8", false},
                 {".AB.1.tmp8", false}};
    for (const auto& f : files) std::ofstream(Path(f.name)) << "left over\n";
    FileReplacement live(Path("A.3"));
    ASSERT_TRUE(live.Created());
    RemoveStaleOutputTemporaries(fs::path(Path("A.1")).parent_path().string(), "A");
    for (const auto& f : files) EXPECT_EQ(Exists(f.name), !f.removed) << f.name;
    EXPECT_TRUE(fs::exists(live.TemporaryPath()));
    EXPECT_EQ(Slurp("A.1"), "old\n");
}

// Temporary names are drawn at random and created exclusively: a link
// planted under such a name is never written through, even once the clean-up
// has taken the link away.
TEST_F(SafeFile, ALinkPlantedUnderATemporaryNameIsNeverWrittenThrough) {
    std::ofstream(Path("victim")) << "keep\n";
    fs::create_hard_link(Path("victim"), Path(".A.1.tmp1"));
    fs::create_symlink(Path("victim"), Path(".A.1.tmp2"));
    for (int n = 0; n < 20; ++n) ASSERT_TRUE(ReplaceFile(Path("A.1"), "new\n"));
    RemoveStaleOutputTemporaries(fs::path(Path("A.1")).parent_path().string(), "A");
    EXPECT_EQ(Slurp("victim"), "keep\n");
    EXPECT_EQ(Slurp("A.1"), "new\n");
    EXPECT_TRUE(fs::is_symlink(Path(".A.1.tmp2")));  // not followed, not a regular file: left alone
}

TEST_F(SafeFile, FailureLeavesNothingBehind) {
    fs::create_directory(Path("A.1"));  // a folder in the way
    EXPECT_FALSE(ReplaceFile(Path("A.1"), "new\n"));
    EXPECT_EQ(Files(), std::vector<std::string>{"A.1"});
    EXPECT_TRUE(fs::is_directory(Path("A.1")));
    EXPECT_FALSE(ReplaceFile(Path("missing/A.1"), "new\n"));
}

TEST_F(SafeFile, WritersOfTheSameNameAtOnceNeverMixTheirLines) {
    // Each writer writes many times a text of its own, of many lines; a
    // reader meanwhile must only ever find one writer's whole text, or no file.
    constexpr int Writers = 4;
    constexpr int Writes = 200;
    std::vector<std::string> texts;
    for (int k = 0; k < Writers; ++k) {
        std::string text;
        for (int line = 0; line < 2000; ++line) text += "writer " + std::to_string(k) + " line\n";
        texts.push_back(text);
    }
    std::vector<std::thread> threads;
    std::vector<int> failures(Writers, 0);
    std::atomic<int> running = Writers;
    threads.reserve(Writers);
    for (int k = 0; k < Writers; ++k) {
        threads.emplace_back([&, k] {
            for (int n = 0; n < Writes; ++n)
                if (!ReplaceFile(Path("A.1"), texts[static_cast<std::size_t>(k)]))
                    ++failures[static_cast<std::size_t>(k)];
            --running;
        });
    }
    // The old file stays until a new one replaces it: once there is a file,
    // every read finds one.
    ASSERT_TRUE(ReplaceFile(Path("A.1"), texts[0]));
    int seen = 0;
    for (int n = 0; n < 500 || running > 0; ++n) {
        std::ifstream in(Path("A.1"), std::ios::binary);
        ASSERT_TRUE(in) << "no file at read " << n;
        const std::string found((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(std::find(texts.begin(), texts.end(), found), texts.end()) << found.size();
        ++seen;
    }
    for (std::thread& t : threads) t.join();
    for (int k = 0; k < Writers; ++k) EXPECT_EQ(failures[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_GE(seen, 500);
    const std::string last = Slurp("A.1");
    EXPECT_NE(std::find(texts.begin(), texts.end(), last), texts.end());
    EXPECT_EQ(Files(), std::vector<std::string>{"A.1"});
}

}  // namespace
}  // namespace qvr
