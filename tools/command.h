// The commands of qvrtool: each takes its arguments and returns the exit status.
#pragma once

#include <span>
#include <string>

namespace qvr::tool {

using Args = std::span<const std::string>;

struct Command {
    const char* name;
    const char* usage;    // arguments, for the usage line
    const char* summary;  // one line for --help
    int (*run)(Args args);
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitUsage = 2;

// Prints "usage: qvrtool NAME USAGE" to standard error and returns ExitUsage.
int UsageError(const Command& command, const std::string& why = {});

int RunNew(Args args);
int RunCheck(Args args);
int RunRoundtrip(Args args);
int RunManual(Args args);  // only with the Qt libraries (QVR_GUI)

}  // namespace qvr::tool
