// Writing a file so that no reader ever sees it half-written and no two writers mix their lines.
#pragma once

#include <string>
#include <string_view>

namespace qvr {

// The temporary file a safe write of path goes through: in the same folder,
// so that it can be renamed over the target.
[[nodiscard]] std::string TemporaryPathOf(const std::string& path);

// Output files are rewritten by every computation, possibly by two runs of
// the same problem at once, and a run that crashed leaves its temporary file;
// the save of a problem datafile (WriteFileSafely of the model) meets none of
// that and keeps the permissions of the user's file instead.
//
// Writes bytes to path through its temporary file: the temporary file is
// locked while it is written, so a second writer of the same path waits for
// the first and every file is one writer's whole text; then the target is
// removed and the temporary file renamed to it, so a reader finds the old
// file, no file or the new one, never a part, and a symlink of that name is
// replaced rather than written through. The temporary file of a writer that
// crashed holds no lock any more and is taken over (emptied and reused) by
// the next write of that path. Returns whether the file was written; on
// failure no temporary file is left.
[[nodiscard]] bool WriteFileLocked(const std::string& path, std::string_view bytes);

// Removes the file path, but never a folder of that name. Returns whether a
// file was removed.
bool RemoveFile(const std::string& path);

}  // namespace qvr
