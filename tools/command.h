// The commands of qvrtool: each takes its arguments and returns the exit status.
#pragma once

#include "model/problem.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qvr::study {
struct SensitivityResult;
struct ReliabilityOptions;
struct ReliabilityCounts;
struct SubsetResult;
}  // namespace qvr::study

namespace qvr::tool {

using Args = std::span<const std::string>;

struct Command {
    const char* name;
    const char* usage;    // arguments, for the usage line
    const char* summary;  // one line for --help
    int (*run)(Args args);
    const char* details = nullptr;  // more lines for "qvrtool COMMAND --help", or none
};

inline constexpr int ExitOk = 0;
inline constexpr int ExitRefused = 1;
inline constexpr int ExitUsage = 2;
// compute: some loading step did not converge; min-length: no length tried stands
inline constexpr int ExitNotConverged = 3;
inline constexpr int ExitFault = 4;  // compute: a floating-point fault ended the computation

// Prints "usage: qvrtool NAME USAGE" to standard error and returns ExitUsage.
int UsageError(const Command& command, const std::string& why = {});
// The entry of a command of the table, for commands that check their own options.
[[nodiscard]] const Command& FindCommand(std::string_view name);
// An argument that is no option the command knows: its datafile, which it
// takes once. Returns ExitOk, or the status of the usage error it printed.
[[nodiscard]] int TakeDatafile(const Command& command, const std::string& argument, std::string& file);
// The datafile read over the start-up problem, or null after printing why not.
[[nodiscard]] std::unique_ptr<ProblemData> ReadDatafile(const std::string& file);

// The commands that draw pages (print, manual, sensitivity --chart) need Qt,
// and loading Qt would cost every short command more than its work. qvrtool
// itself links no Qt: it hands those commands, with the same arguments, to
// qvrtool-qt beside it, whose output and exit status become its own
// (tools/toolkit_handoff.cpp). qvrtool-qt is the same tool linked with the
// drawing commands (tools/manual_command.cpp, print_command.cpp, chart_command.cpp).
// Runs qvrtool-qt in place of this process; returns ExitRefused, after saying
// why, only when it cannot be started.
int HandToToolkit(std::string_view command, Args args);
// The tornado chart of one figure of a sensitivity study (figure as
// --chart-figure names it: M, w, F1, ..., Lmin) into a PDF or SVG file: no
// error, or why not; usage when the study has no such figure. Null in
// qvrtool, which hands sensitivity --chart over.
struct ChartWritten {
    std::string error;
    bool usage = false;
};
using ChartWriter = ChartWritten (*)(const std::string& path, const ProblemData& problem,
                                     const study::SensitivityResult& result, const std::string& figure);
extern const ChartWriter WriteTornadoChart;
// The chart of beta against the wall's length of reliability --design-length
// (of the counts, or with --subset of the subset simulation) into a PDF or
// SVG file: no error, or why not. Null in qvrtool, which hands reliability
// --chart over.
using BetaChartWriter = std::string (*)(const std::string& path, const ProblemData& problem,
                                        const study::ReliabilityOptions& options,
                                        const study::ReliabilityCounts& counts,
                                        const study::SubsetResult* subset);
extern const BetaChartWriter WriteBetaChart;

int RunNew(Args args);
int RunCheck(Args args);
int RunRoundtrip(Args args);
int RunManual(Args args);
int RunCompute(Args args);
int RunPrint(Args args);
inline constexpr const char* PrintUsage =
    "FILE.qvr OUT.pdf [--colors] [--only "
    "general,layers,anchors,axial,catalogue,sections,tables,graphs,summary,pressures,verification,minlength] "
    "[--page a4|letter] [--output-dir DIR]";
int RunMinLength(Args args);
// The studies (tools/study_commands.cpp).
int RunSensitivity(Args args);
int RunReliability(Args args);
int RunReliabilityMerge(Args args);

}  // namespace qvr::tool
