// Every writer of qvrtool and of the Python module with a device, a pipe or a
// symlink to a device as its target: the node is never replaced. The reports
// a user names (PDF, SVG, the sensitivity CSV) are written into it; the
// datafile and the output files, named after the problem, are refused.
// The devices are nodes of the test's own folder, made like /dev/null and
// /dev/full (as root only), so a fault can never touch the system's /dev.
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Examples = std::string(QVR_SOURCE_DIR) + "/examples/";
const std::string Tool = std::string("'") + QVRTOOL_PATH + "' ";
const std::string Python = std::string("PYTHONPATH='") + QVR_PYTHON_PATH + "' /usr/bin/python3 -c ";

enum class Policy { WriteThrough, Refuse };

// Each writer writes the file `target` in the working folder. An output file
// refused gives the computation's message for a file it cannot write.
constexpr const char* NotRegular = "a device, a pipe or a socket";
constexpr const char* NotWritten = "Unable to write datafile.";
const struct Writer {
    const char* name;
    std::string command;
    const char* target;
    Policy policy;
    const char* refusal = nullptr;
} Writers[] = {
    {"save", Tool + "roundtrip '" + Examples + "Ex2.qvr' out.qvr", "out.qvr", Policy::Refuse, NotRegular},
    {"output datafile", Tool + "compute '" + Examples + "Ex2.qvr'", "Ex2.2", Policy::Refuse, NotWritten},
    {"step CSV", Tool + "compute --csv '" + Examples + "Ex2.qvr'", "Ex2.3.csv", Policy::Refuse, NotWritten},
    {"envelope CSV", Tool + "compute --csv '" + Examples + "Ex2.qvr'", "Ex2.envelope.csv", Policy::Refuse,
     NotWritten},
    {"print", Tool + "print '" + Examples + "Ex2.qvr' out.pdf --only general", "out.pdf",
     Policy::WriteThrough},
    {"manual", Tool + "manual out.pdf", "out.pdf", Policy::WriteThrough},
    {"sensitivity CSV", Tool + "sensitivity '" + Examples + "Test3.qvr' --csv out.csv", "out.csv",
     Policy::WriteThrough},
    {"SVG chart", Tool + "sensitivity '" + Examples + "Test3.qvr' --chart out.svg", "out.svg",
     Policy::WriteThrough},
    {"PDF chart", Tool + "sensitivity '" + Examples + "Test3.qvr' --chart out.pdf", "out.pdf",
     Policy::WriteThrough},
    {"Python save",
     Python + "\"import qvr2000; qvr2000.Problem.open('" + Examples + "Ex2.qvr').save('out.qvr')\"",
     "out.qvr", Policy::Refuse, NotRegular},
    {"Python output datafiles",
     Python + "\"import qvr2000; qvr2000.Problem.open('" + Examples +
         "Ex2.qvr').compute().write_output_datafiles('.')\"",
     "Ex2.2", Policy::Refuse, NotWritten},
};

enum class Kind { ReadPipe, UnreadPipe, Null, Full, LinkToFull };
const struct Target {
    const char* name;
    Kind kind;
} Targets[] = {{"a pipe that is read", Kind::ReadPipe},
               {"a pipe nobody reads", Kind::UnreadPipe},
               {"a device like /dev/null", Kind::Null},
               {"a device like /dev/full", Kind::Full},
               {"a symlink to a device like /dev/full", Kind::LinkToFull}};

class NonRegularTargets : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // Makes the node; false when it cannot be made here (a device needs root).
    bool Make(Kind kind, const std::string& target) const {
        const std::string path = Path(target);
        switch (kind) {
        case Kind::ReadPipe:
        case Kind::UnreadPipe:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case Kind::Null:
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case Kind::Full:
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
        case Kind::LinkToFull:
            if (::mknod(Path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) return false;
            fs::create_symlink(Path("full"), path);
            return true;
        }
        return false;
    }
    // Runs the writer. A pipe that is read is read by cat, which holds both
    // of its ends, so it never waits for the writer and is stopped after it.
    qvr::test::ShellRun Run(const Writer& w, Kind kind) const {
        const std::string cd = "cd '" + folder.string() + "' && ";
        const std::string run = w.command + " > /dev/null 2> err.txt; s=$?; ";
        if (kind != Kind::ReadPipe) return qvr::test::Shell(cd + run + "cat err.txt; exit $s");
        return qvr::test::Shell(cd + "exec 3<>" + w.target + "; cat <&3 > got & r=$!; exec 3<&-; " + run +
                                "sleep 0.3; kill $r; cat err.txt; exit $s");
    }
    std::string Got() const {
        std::ifstream in(folder / "got", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    qvr::test::ScratchFolder scratch{"non-regular"};
    const fs::path& folder = scratch.path();
};

TEST_F(NonRegularTargets, NoWriterReplacesADeviceOrAPipe) {
    for (const Writer& w : Writers) {
        for (const Target& t : Targets) {
            SCOPED_TRACE(std::string(w.name) + " into " + t.name);
            if (!Make(t.kind, w.target)) continue;  // no devices unless root
            const qvr::test::ShellRun run = Run(w, t.kind);
            // The node is what it was: a pipe, a device, a symlink to a device.
            const fs::file_status named = fs::symlink_status(folder / w.target);
            const fs::file_type was = t.kind == Kind::LinkToFull ? fs::file_type::symlink
                                      : t.kind == Kind::ReadPipe || t.kind == Kind::UnreadPipe
                                          ? fs::file_type::fifo
                                          : fs::file_type::character;
            EXPECT_EQ(named.type(), was) << run.out;
            if (w.policy == Policy::Refuse) {
                EXPECT_NE(run.status, 0) << run.out;
                EXPECT_NE(run.out.find(w.refusal), std::string::npos) << run.out;
                if (t.kind == Kind::ReadPipe) {
                    EXPECT_EQ(Got(), "");
                }
            } else if (t.kind == Kind::Null || t.kind == Kind::ReadPipe) {
                EXPECT_EQ(run.status, 0) << run.out;
                if (t.kind == Kind::ReadPipe) {
                    const std::string got = Got();
                    EXPECT_GT(got.size(), 100u);
                    if (std::string(w.target).ends_with(".pdf")) {
                        EXPECT_TRUE(got.starts_with("%PDF")) << got.substr(0, 20);
                    }
                }
            } else {
                EXPECT_EQ(run.status, 1) << run.out;
                const char* why =
                    t.kind == Kind::UnreadPipe ? "no program reads from the pipe" : "the disk is full";
                EXPECT_NE(run.out.find(why), std::string::npos) << run.out;
            }
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path(), ec);
        }
    }
}

}  // namespace
