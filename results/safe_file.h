// Writing an output file so that no reader ever sees it half-written and an old one stays until it is
// replaced.
#pragma once

#include <string>
#include <string_view>

namespace qvr {

// Output files are rewritten by every computation, possibly by two runs of
// the same problem at once, and a run that was killed leaves its temporary
// file; the save of a problem datafile (WriteFileSafely of the model) also
// syncs the file to the disk and keeps the permissions of the user's file.
//
// Writes bytes to path through a new, exclusive temporary file beside it
// (FileReplacement), renamed over the target in one step: a reader finds the
// old file or the whole new one, never a part and never no file; two writers
// at once each leave one whole file, the later rename winning. A symlink of
// that name is followed to the regular file it leads to, which is replaced;
// a device, pipe or socket of that name (or a symlink to one) is refused (an output file has a name of the
// problem's, never a stream the user chose). The mode of the file replaced is kept. Returns whether the file
// was written; on failure no temporary file is left and the old file stays.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::string_view bytes);

// Removes the temporary files that writers of the output files of the
// problem named stem (files "stem.N", "stem.N.csv", "stem.envelope.csv") left
// in folder when they were killed, and only those no live writer holds: no
// other hidden file.
void RemoveStaleOutputTemporaries(const std::string& folder, std::string_view stem);

// Removes the regular file path (RemoveRegularFile), never a folder, a
// device, a pipe or a socket of that name. Returns whether a file was removed.
bool RemoveFile(const std::string& path);

}  // namespace qvr
