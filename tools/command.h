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
inline constexpr int ExitNotConverged = 3;  // compute: some loading step did not converge
inline constexpr int ExitFault = 4;         // compute: a floating-point fault ended the computation

// Prints "usage: qvrtool NAME USAGE" to standard error and returns ExitUsage.
int UsageError(const Command& command, const std::string& why = {});

int RunNew(Args args);
int RunCheck(Args args);
int RunRoundtrip(Args args);
int RunManual(Args args);  // only with the Qt libraries (QVR_GUI)
int RunCompute(Args args);
int RunPrint(Args args);  // only with the Qt libraries (QVR_GUI)
inline constexpr const char* PrintUsage =
    "FILE.qvr OUT.pdf [--colors] [--only general,layers,anchors,axial,catalogue,sections,tables,graphs] "
    "[--page a4|letter]";

}  // namespace qvr::tool
