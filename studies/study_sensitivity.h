// The sensitivity study: every parameter of the problem in turn at 1 - R and
// 1 + R, and how far the largest moment, the largest displacement, each
// anchor force and (optionally) the shortest wall move.
#pragma once

#include "studies/study_analysis.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr::study {

inline constexpr double DefaultRange = 0.1;
// The range is printed as a whole per cent: below 1 % the table would read
// "at -0 % and +0 %" and the changes drown in the rounding of the results;
// above 90 % a parameter is cut to a tenth of itself, no variation of a soil
// but another soil.
inline constexpr double SmallestRange = 0.01;
inline constexpr double LargestRange = 0.9;
[[nodiscard]] constexpr bool RangeIsSound(double range) {
    return range >= SmallestRange && range <= LargestRange;
}
inline constexpr const char* RangeRule = "a fraction from 0.01 to 0.9, such as 0.1";

// A parameter moved by a distance rather than a factor (a water level), at
// -distance and +distance.
struct Shift {
    Parameter parameter;
    double distance = 0;  // m
};

// The largest shift: a water level or an excavation moves within the depth
// of a wall, and no wall is a kilometre deep; a larger distance is a slip of
// the keyboard (and 1e300 would print as 300 digits).
inline constexpr double MaxShiftDistance = 1000.0;  // m
// "Zw:right=0.7": a shift parameter and a distance above 0 and at most
// MaxShiftDistance (m); nothing for anything else.
[[nodiscard]] std::optional<Shift> ParseShift(std::string_view text);
// Whether distance is one ParseShift takes.
[[nodiscard]] inline bool ShiftDistanceTaken(double distance) {
    return distance > 0 && distance <= MaxShiftDistance;
}
// What ParseShift takes, for messages.
inline constexpr const char* ShiftSyntax =
    "PARAM=D with PARAM Zw:left or Zw:right (optionally :STEP) or dig, and D > 0 in m, at most 1000";

struct SensitivityOptions {
    double range = DefaultRange;  // R, a fraction: the factors are 1 - R and 1 + R
    bool minimumLength = false;   // also search the shortest wall of every case
    int threads = 0;              // 0: every core
    std::vector<Shift> shifts;    // rows after the parameters of SensitivityParameters
};

// One analysis of the study.
struct SensitivityCase {
    Outcome outcome;
    bool lengthFound = false;  // minimumLength: a length was found standing
    double length = 0;         // m, the shortest wall that stands
};

enum class ResponseKind { Moment, Displacement, AnchorForce, MinimumLength };
struct Response {
    ResponseKind kind = ResponseKind::Moment;
    int point = 0;  // AnchorForce: the boundary point of the anchor
};
[[nodiscard]] std::string ResponseName(const Response& response);  // "|M|", "|w|", "F1", "L min"
[[nodiscard]] const char* ResponseUnit(const Response& response);  // "kNm/m", "m", "kN/m", "m"
// The figure of a case, or nothing when the case does not stand (or no
// length was found).
[[nodiscard]] std::optional<double> ResponseValue(const SensitivityCase& c, const Response& response);

struct SensitivityRow {
    Parameter parameter;
    double baseValue = 0;  // in ParameterUnit, in the step of baseStep
    int baseStep = 0;  // the step that governs (of the base case's largest |M|), where it has the parameter
    double lowValue = 0;   // the factor 1 - R, or the shift -distance
    double highValue = 0;  // the factor 1 + R, or the shift +distance
    SensitivityCase low;   // at 1 - R
    SensitivityCase high;  // at 1 + R
    // How the rows are ranked. At a length near its limit a wall that is made
    // weaker does not stand, so the change of the shortest wall, which exists
    // either way, ranks first when it was searched; then a row where a case
    // does not stand (while the base case does); then the largest relative
    // change of any other response at either factor.
    double lengthEffect = 0;  // |relative change| of L min, the larger of -R and +R
    bool fails = false;
    double effect = 0;
};

struct SensitivityResult {
    double range = DefaultRange;
    bool minimumLength = false;
    bool cancelled = false;  // stopped by Progress::cancel; rows are empty
    SensitivityCase base;
    std::vector<Response> responses;   // |M|, |w|, the anchors of the base case, L min
    std::vector<SensitivityRow> rows;  // largest effect first; equal effects in parameter order
};

// How many analyses RunSensitivity makes (for a progress bar): the base case
// and two per parameter and per shift.
[[nodiscard]] int SensitivityAnalyses(const ProblemData& problem, const SensitivityOptions& options = {});

// Runs the study on copies of problem, which is not changed; the minimum
// length search of a case, when asked for, runs on the thread of its analysis.
[[nodiscard]] SensitivityResult RunSensitivity(const ProblemData& problem, const SensitivityOptions& options,
                                               Progress* progress = nullptr);

// The relative change of a response between the base case and a case, or
// nothing when either does not stand.
[[nodiscard]] std::optional<double> RelativeChange(const SensitivityResult& result, const SensitivityCase& c,
                                                   const Response& response);

// A cell of the table: the change in per cent ("+12.3", "-0.4"); "fails"
// for a case that does not stand; "stands" for one that does when the base
// case does not.
[[nodiscard]] std::string Cell(const SensitivityResult& result, const SensitivityCase& c,
                               const Response& response);
// A figure in the fewest digits that still shows it (the base values of the
// table and the CSV): up to four decimals.
[[nodiscard]] std::string Figure(double value);

// The table qvrtool prints: the base case, then one line per parameter with
// its base value in the step that governs, that step, and the change of
// every response in per cent at 1 - R and at 1 + R (a shift at -d and +d), or
// "fails" for a case that does not stand ("stands" for one that does when
// the base case does not).
[[nodiscard]] std::string SensitivityTable(const ProblemData& problem, const SensitivityResult& result);
// The same as CSV with the absolute figures: one line per case, base first;
// a case that does not stand has "does not stand" in its status column and
// its figures empty.
[[nodiscard]] std::string SensitivityCsv(const SensitivityResult& result);

}  // namespace qvr::study
