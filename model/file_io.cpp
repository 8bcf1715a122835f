// Whole files on POSIX: bounded reads; replacement through an exclusive, locked temporary file.
#include "model/file_io.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {

namespace {

constexpr std::string_view TemporaryMark = ".tmp";
// Names are drawn from 10^12; a clash only means another draw.
constexpr int CreateAttempts = 32;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Reason(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG ? "the disk is full" : std::strerror(error);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_ino == b.st_ino && a.st_dev == b.st_dev;
}

// The digits a temporary file's name ends in: 1 to 12 of them.
constexpr std::size_t MaxTemporaryDigits = 12;

// Whether name is "." + a name the caller takes + ".tmp" + 1..12 digits.
bool IsTemporaryOf(std::string_view name, const std::function<bool(std::string_view)>& isTarget) {
    if (name.empty() || name[0] != '.') return false;
    const std::size_t mark = name.rfind(TemporaryMark);
    if (mark == std::string_view::npos || mark < 2) return false;
    const std::string_view digits = name.substr(mark + TemporaryMark.size());
    if (digits.empty() || digits.size() > MaxTemporaryDigits ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return isTarget(name.substr(1, mark - 1));
}

// A write past the file size limit (ulimit -f) raises SIGXFSZ, which ends
// the process without a word and leaves its temporary file. Ignored, the
// write fails with EFBIG and the writer says why and cleans up. A handler
// the program installed is left alone.
void IgnoreFileSizeSignal() {
    static const bool ignored = [] {
        struct sigaction now {};
        if (::sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            (void)::sigaction(SIGXFSZ, &ignore, nullptr);
        }
        return true;
    }();
    (void)ignored;
}

// The file a symlink of the name path leads to, by its real path; path itself
// when it is no symlink or leads nowhere. Following the link keeps it: a
// rename over the link would put a file in its place, and a link of the
// system's (/dev/stdout with the output sent to a file) with it.
std::string ReachedPath(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string reached(real);
    std::free(real);
    return reached;
}

// Whether the name path is a regular file, a symlink that leads nowhere or
// no file at all: what a rename may replace. A device, a pipe, a socket, a
// folder and a symlink to anything are not.
bool Replaceable(const std::string& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return true;
    if (S_ISREG(named.st_mode)) return true;
    struct stat reached {};
    return S_ISLNK(named.st_mode) && ::stat(path.c_str(), &reached) != 0;
}

}  // namespace

FileRead ReadFileBounded(const std::string& path, std::size_t maxBytes) {
    FileRead read;
    const std::string tooLarge = "The file '" + path + "' is larger than any such file can be (more than " +
                                 std::to_string(maxBytes) + " bytes).";
    // Non-blocking, so that a pipe without a writer cannot hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.message = "The file '" + path + "' cannot be opened for reading.";
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read.message = "The file '" + path + "' cannot be read.";
    } else if (S_ISDIR(info.st_mode)) {
        read.message = "'" + path + "' is a folder, not a datafile.";
    } else if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        read.message = tooLarge;
    } else {
        // Reads from here on wait for data, as an ordinary read does.
        (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        char buffer[65536];
        read.ok = true;
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                read = {false, {}, "The file '" + path + "' cannot be read."};
                break;
            }
            if (read.bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                read = {false, {}, tooLarge};
                break;
            }
            read.bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return read;
}

FileReplacement::FileReplacement(std::string path, NonRegularTarget nonRegular) : path_(std::move(path)) {
    IgnoreFileSizeSignal();
    struct stat reached {};
    if (::stat(path_.c_str(), &reached) == 0) {
        if (S_ISDIR(reached.st_mode)) {
            failure_ = "'" + path_ + "' is a folder.";
            return;
        }
        if (!S_ISREG(reached.st_mode)) {
            OpenThrough(nonRegular);
            return;
        }
    }

    target_ = ReachedPath(path_);
    thread_local std::mt19937_64 draw{std::random_device{}()};
    const std::string prefix = FolderOf(target_) + "." + NameOf(target_) + std::string(TemporaryMark);
    int error = 0;
    for (int attempt = 0; attempt < CreateAttempts && fd_ < 0; ++attempt) {
        temporary_ = prefix + std::to_string(draw() % 1000000000000ULL);
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = errno;
            if (error == EEXIST) continue;
            break;
        }
        // The lock tells another writer's clean-up that the file is live. A
        // clean-up may have taken the file in the instant before the lock and
        // removed it: then the name no longer leads to it, and another is drawn.
        // A file system without locks leaves the file unmarked, still ours.
        struct stat held {};
        struct stat named {};
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR);
        if (locked && ::fstat(fd, &held) == 0 && ::lstat(temporary_.c_str(), &named) == 0 &&
            SameFile(held, named)) {
            fd_ = fd;
        } else {
            error = EEXIST;
            ::close(fd);
        }
    }
    if (fd_ < 0) {
        std::string folder = FolderOf(target_);
        if (folder.size() > 1) folder.pop_back();
        failure_ = "The file '" + path_ + "' cannot be created in the folder '" +
                   (folder.empty() ? std::string(".") : folder) + "' (" + Reason(error) + ").";
        temporary_.clear();
    }
}

// A device, a pipe or a socket is never replaced: a rename would put a
// regular file in place of the node (as root, of /dev/stdout or /dev/null
// too). It is written into where the writer allows it, or refused.
void FileReplacement::OpenThrough(NonRegularTarget nonRegular) {
    if (nonRegular == NonRegularTarget::Refuse) {
        failure_ = "The file '" + path_ +
                   "' is a device, a pipe or a socket, not a regular file: it is not written.";
        return;
    }
    // Non-blocking, so that a pipe nobody reads refuses the open at once
    // rather than holding the program; the writes then wait as usual.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        failure_ = "The file '" + path_ + "' cannot be written (" +
                   (errno == ENXIO ? std::string("no program reads from the pipe") : Reason(errno)) + ").";
        return;
    }
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    through_ = true;
}

FileReplacement::~FileReplacement() {
    if (fd_ < 0) return;
    if (!through_) ::unlink(temporary_.c_str());
    ::close(fd_);
}

bool FileReplacement::Write(std::string_view bytes) {
    if (fd_ < 0 || !failure_.empty()) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("could not be written completely (" + Reason(errno) + ")");
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void FileReplacement::Fail(std::string why) {
    if (failure_.empty()) failure_ = "The file '" + path_ + "' " + std::move(why) + ".";
}

WriteResult FileReplacement::Commit(CommitOptions options) {
    if (fd_ < 0 || !failure_.empty()) return {false, failure_};
    if (through_) {
        // Nothing to sync or rename: the bytes went where the node leads.
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0) Fail("could not be written completely (" + Reason(errno) + ")");
        if (!failure_.empty()) return {false, failure_};
        return {true, {}};
    }
    if (options.sync && ::fsync(fd_) != 0) Fail("could not be written completely (" + Reason(errno) + ")");
    struct stat target {};
    if (failure_.empty() && options.keepPermissions && ::stat(target_.c_str(), &target) == 0)
        (void)::fchmod(fd_, target.st_mode & 07777);
    // Closing is the last write: on a network file system it can fail. The
    // lock stays until the rename, held by a second descriptor: closed early,
    // another writer's clean-up could take the file for a killed one's.
    const int held = ::dup(fd_);
    const int closed = ::close(fd_);
    fd_ = held;
    if (held < 0 && failure_.empty()) Fail("could not be written completely (" + Reason(errno) + ")");
    if (closed != 0 && failure_.empty()) Fail("could not be written completely (" + Reason(errno) + ")");
    if (failure_.empty()) Replace();
    if (!failure_.empty()) ::unlink(temporary_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!failure_.empty()) return {false, failure_};
    return {true, {}};
}

// An existing target is exchanged with the temporary file in one step and
// then removed under the temporary name. A plain rename over it would do the
// same, but ext4 (auto_da_alloc) writes a file renamed over another back to
// the disk at once and the rename waits for it: on a busy disk the 20 files
// of the largest analysis took 14-28 ms that way against 9-11 ms exchanged.
void FileReplacement::Replace() {
    struct stat old {};
    if (::lstat(target_.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            Fail("is a folder");
            return;
        }
        // Made a device, a pipe or a link while this file was written: left alone.
        if (!Replaceable(target_)) {
            Fail("is a device, a pipe or a socket, not a regular file: it is not written");
            return;
        }
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
            ::unlink(temporary_.c_str());  // the old file now
            return;
        }
    }
    // No target, or a file system that cannot exchange.
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail("could not be replaced (" + Reason(errno) + ")");
}

WriteResult WriteFileSafely(const std::string& path, std::string_view bytes, NonRegularTarget nonRegular) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode)) return {false, "'" + path + "' is a folder."};
    }
    if (IsReadOnlyFile(path)) return {false, ReadOnlyMessage(path)};
    FileReplacement file(path, nonRegular);
    if (!file.Created()) return {false, file.Message()};
    if (!file.TemporaryPath().empty()) RemoveStaleTemporariesOf(file.TargetPath());
    (void)file.Write(bytes);
    return file.Commit();
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat target {};
    return ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
           (target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string ScratchFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? std::string(folder) : std::string("/tmp");
}

void RemoveStaleTemporariesOf(const std::string& path) {
    RemoveStaleTemporaries(FolderOf(path), NameOf(path));
}

void RemoveStaleTemporaries(const std::string& folder, std::string_view name) {
    RemoveStaleTemporaries(folder, [name](std::string_view target) { return target == name; });
}

void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view)>& isTarget) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, isTarget)) continue;
        const std::string path =
            folder.empty() || folder.back() == '/' ? folder + entry->d_name : folder + "/" + entry->d_name;
        // A live writer holds its lock; a killed one's lock went with it.
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

bool RemoveRegularFile(const std::string& path) {
    const std::string reached = ReachedPath(path);
    struct stat named {};
    if (::lstat(reached.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
    return ::unlink(reached.c_str()) == 0;
}

}  // namespace qvr
