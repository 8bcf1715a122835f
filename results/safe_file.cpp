// Output files on POSIX: an exclusive temporary file in the target's folder, renamed over the target.
#include "results/safe_file.h"

#include "model/file_io.h"

namespace qvr {

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    FileReplacement file(path);
    if (!file.Created()) return false;
    (void)file.Write(bytes);
    // Not synced: an output file is made again by the next computation, and
    // a sync per step would cost more than the step's computation. A rename
    // over an existing file makes ext4 start its write-back at once anyway.
    return file.Commit({.sync = false, .keepPermissions = true}).ok;
}

namespace {

// Whether name is one of the output files of the problem named stem:
// "stem.N", "stem.N.csv" or "stem.envelope.csv".
bool IsOutputFileOf(std::string_view name, std::string_view stem) {
    if (name.size() <= stem.size() + 1 || name.substr(0, stem.size()) != stem || name[stem.size()] != '.')
        return false;
    std::string_view rest = name.substr(stem.size() + 1);
    if (rest == "envelope.csv") return true;
    if (rest.ends_with(".csv")) rest.remove_suffix(4);
    return !rest.empty() && rest.size() <= 2 &&
           rest.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

void RemoveStaleOutputTemporaries(const std::string& folder, std::string_view stem) {
    RemoveStaleTemporaries(folder, [stem](std::string_view name) { return IsOutputFileOf(name, stem); });
}

bool RemoveFile(const std::string& path) {
    return RemoveRegularFile(path);
}

}  // namespace qvr
