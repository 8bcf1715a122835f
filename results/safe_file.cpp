// Safe writes on POSIX: a locked temporary file in the target's folder, renamed over the target.
#include "results/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvr {

namespace {

constexpr std::string_view TemporarySuffix = ".~tmp";
// A writer whose locked temporary file is renamed away under it tries again
// on the next one; more than a few rounds means writers keep racing.
constexpr int LockAttempts = 64;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens and locks the temporary file, waiting for a writer that holds it.
// The file locked must still be the one of that name: the writer before
// may have renamed it to the target while this one waited.
int LockTemporary(const std::string& temporary) {
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return -1;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        struct stat held {};
        struct stat named {};
        if (locked != 0 || ::fstat(fd, &held) != 0) {
            ::close(fd);
            return -1;
        }
        if (::lstat(temporary.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            return fd;
        ::close(fd);
    }
    return -1;
}

}  // namespace

std::string TemporaryPathOf(const std::string& path) {
    std::string temporary = path;
    temporary += TemporarySuffix;
    return temporary;
}

bool WriteFileLocked(const std::string& path, std::string_view bytes) {
    const std::string temporary = TemporaryPathOf(path);
    const int fd = LockTemporary(temporary);
    if (fd < 0) return false;
    // Whatever a crashed writer left in it goes.
    bool ok = ::ftruncate(fd, 0) == 0 && WriteAll(fd, bytes);
    if (ok) {
        // Removing the target first spares ext4 the immediate write-back it
        // starts when a file is replaced by a rename; a reader meanwhile
        // finds no file rather than a part of one.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) ok = false;
        if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    ::close(fd);
    return ok;
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

}  // namespace qvr
