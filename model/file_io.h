// Whole files: read within a bound, and replaced through a new temporary file beside them in one rename.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qvr {

struct FileRead {
    bool ok = false;
    std::string bytes;
    std::string message;  // why not, naming the file
};

// The whole file at path, if it holds at most maxBytes. A regular file is
// refused by its size before anything is read; whatever else (a device, a
// pipe) is read up to maxBytes and refused beyond, so /dev/zero or an endless
// pipe cannot fill the memory. A folder is refused.
[[nodiscard]] FileRead ReadFileBounded(const std::string& path, std::size_t maxBytes);

struct WriteResult {
    bool ok = false;
    std::string message;
};

// What a writer does with a target that is no regular file and no folder (a
// device, a pipe, a socket, or a symlink to one): refuses it with a message,
// or writes into it (opened for writing, never replaced), for the reports a
// user may send to a pipe or to /dev/stdout. A pipe no program reads from is
// refused either way.
enum class NonRegularTarget { Refuse, WriteThrough };

// A file that is to replace path: created new and exclusive (never a name
// that exists, so never a file reached through a link) under a random name
// "." + name + ".tmp" + digits (mode 0644 less the umask) in the folder of
// the file it replaces, and locked for as long as this object lives, so
// that the clean-up of another writer knows it is live. Commit renames it
// over that file in one step: a reader finds the old file or the whole new
// one, never a part and never no file. A symlink of that name is followed:
// the link stays and the regular file it leads to is replaced, in that
// file's folder. A device, pipe or socket, or a symlink to one, is never
// replaced: it is refused or written through (nonRegular); then there is no
// temporary file and the writes go straight to it. Without a Commit the
// temporary file is removed.
class FileReplacement {
public:
    explicit FileReplacement(std::string path, NonRegularTarget nonRegular = NonRegularTarget::Refuse);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Whether the temporary file exists; when not, Message says why.
    [[nodiscard]] bool Created() const { return fd_ >= 0; }
    // Empty when the writes go straight to a device or a pipe.
    [[nodiscard]] const std::string& TemporaryPath() const { return temporary_; }
    // The regular file replaced: path, or the file a symlink of that name leads to.
    [[nodiscard]] const std::string& TargetPath() const { return target_; }
    // Why the file cannot be created or was not written, naming it and its folder.
    [[nodiscard]] const std::string& Message() const { return failure_; }
    // Appends bytes; a failed write fails the Commit.
    [[nodiscard]] bool Write(std::string_view bytes);
    // Marks the contents as not to be taken (a writer outside that failed).
    void Fail(std::string why);
    struct CommitOptions {
        bool sync = true;             // the bytes reach the disk before the rename
        bool keepPermissions = true;  // of a target that exists
    };
    // Closes the file and renames it over the target when every write went
    // through; otherwise removes it. The message names the target and why.
    [[nodiscard]] WriteResult Commit(CommitOptions options);
    [[nodiscard]] WriteResult Commit() { return Commit(CommitOptions{}); }

private:
    void OpenThrough(NonRegularTarget nonRegular);
    void Replace();
    std::string path_;
    std::string target_;
    std::string temporary_;
    std::string failure_;
    int fd_ = -1;
    bool through_ = false;  // fd_ is the device or pipe itself
};

// Writes bytes to path through a FileReplacement, synced to the disk and
// keeping the permissions of the file it replaces; a read-only target or a
// folder of that name is refused, a device or pipe as nonRegular says.
// Temporaries of the same name that no live process holds (left by a writer
// that was killed) are removed first.
[[nodiscard]] WriteResult WriteFileSafely(const std::string& path, std::string_view bytes,
                                          NonRegularTarget nonRegular = NonRegularTarget::Refuse);

// Whether path is (or leads to) a regular file no one may write, which a
// writer refuses to replace as an editor would; and the message it gives.
[[nodiscard]] bool IsReadOnlyFile(const std::string& path);
[[nodiscard]] inline std::string ReadOnlyMessage(const std::string& path) {
    return "The file '" + path + "' is read-only.";
}

// The folder of scratch files: $TMPDIR, else /tmp.
[[nodiscard]] std::string ScratchFolder();

// Removes the temporary files of the file path (in its folder) that no live
// writer holds: RemoveStaleTemporaries of its folder and name.
void RemoveStaleTemporariesOf(const std::string& path);

// Removes from folder the temporary files of name ("." + name + ".tmp" + 1..12
// digits) that no live writer holds; no other file.
void RemoveStaleTemporaries(const std::string& folder, std::string_view name);
// The same for the temporaries of every name isTarget takes.
void RemoveStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& isTarget);

// Removes the regular file path, or the regular file a symlink of that name
// leads to (the link stays, as it does when the file is written); never a
// folder, a device, a pipe or a socket. Returns whether it removed one.
bool RemoveRegularFile(const std::string& path);

}  // namespace qvr
