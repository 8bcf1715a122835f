// qvrtool sensitivity, reliability and reliability-merge: the studies of a datafile.
#include "model/datafile.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "studies/study_design_length.h"
#include "studies/study_reliability.h"
#include "studies/study_sensitivity.h"
#include "studies/study_subset.h"
#include "tools/command.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>

namespace qvr::tool {

namespace {

// A number as typed, in the C locale, and nothing after it.
template <class Number> bool ParseNumber(const std::string& text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value)) return false;
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The value after an option: args[k + 1], parsed; k moves past it.
template <class Number>
int OptionValue(const Command& command, Args args, std::size_t& k, Number& value, bool positive = true) {
    const std::string& option = args[k];
    if (k + 1 == args.size()) return UsageError(command, Concat(option, " needs a value"));
    const std::string& text = args[++k];
    if (!ParseNumber(text, value) || (positive && !(value > 0)))
        return UsageError(
            command,
            Concat(option, positive ? " needs a positive number, not " : " needs a number, not ", text));
    return ExitOk;
}

int WriteOrComplain(const std::string& path, std::string_view bytes) {
    // A CSV file the user names may be a pipe or /dev/stdout: written into, never replaced.
    const WriteResult written = WriteFileSafely(path, bytes, NonRegularTarget::WriteThrough);
    if (written.ok) return ExitOk;
    std::cerr << "qvrtool: " << path << ": " << written.message << "\n";
    return ExitRefused;
}

// --shard K/M after args[k]; k moves past it.
int ShardOption(const Command& command, Args args, std::size_t& k, study::ReliabilityOptions& options) {
    if (k + 1 == args.size()) return UsageError(command, "--shard needs K/M");
    const std::string& text = args[++k];
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos || !ParseNumber(text.substr(0, slash), options.shard) ||
        !ParseNumber(text.substr(slash + 1), options.shards) || options.shards < 1 || options.shard < 1 ||
        options.shard > options.shards)
        return UsageError(command, Concat("--shard takes K/M with 1 <= K <= M, not ", text));
    return ExitOk;
}

// PARAM=V as --cov, --sd and --shift take it: the parameter and the text after "=".
struct Assignment {
    std::optional<study::Parameter> parameter;
    std::string value;
};
Assignment SplitAssignment(const std::string& text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return {};
    return {study::ParseParameter(std::string_view(text).substr(0, equals)), text.substr(equals + 1)};
}

// --cov PARAM=V[:normal|:lognormal] for a factor, --sd PARAM=V for a shift (m).
int TakeVariation(const Command& command, const std::string& option, const std::string& text,
                  std::vector<study::Variation>& variations) {
    Assignment a = SplitAssignment(text);
    std::optional<study::Distribution> own;
    for (const study::Distribution d : {study::Distribution::Normal, study::Distribution::Lognormal}) {
        const std::string tail = Concat(":", study::DistributionName(d));
        if (a.value.ends_with(tail)) {
            own = d;
            a.value.resize(a.value.size() - tail.size());
        }
    }
    double v = 0;
    const bool shift = option == "--sd";
    if (!a.parameter || !ParseNumber(a.value, v) || v < 0 || study::IsShift(*a.parameter) != shift ||
        (shift && own))
        return UsageError(
            command,
            shift ? Concat("--sd takes PARAM=V with PARAM Zw:left or Zw:right (optionally :STEP) or dig and "
                           "V the standard deviation in m, not ",
                           text)
                  : Concat(
                        "--cov takes PARAM=V[:normal|:lognormal] with PARAM one of Wd Ws c Ka Kp Kn Dw q "
                        "(optionally :LAYER), EI, Fa:POINT, kA:POINT or phi (optionally :LAYER), and V >= 0, "
                        "not ",
                        text));
    variations.emplace_back(*a.parameter, v, own);
    return ExitOk;
}

// Whether every parameter is in the problem; a usage error naming the first that is not.
template <class Items, class Parameter>
int CheckInProblem(const Command& command, const Items& items, Parameter parameterOf,
                   const ProblemData& problem) {
    for (const auto& item : items)
        if (!study::ParameterInProblem(parameterOf(item), problem))
            return UsageError(command, study::NotInProblemMessage(parameterOf(item), problem));
    return ExitOk;
}

// --lengths A:B:STEP (every STEP m from A to B) or L1,L2,... after args[k]; k moves past it.
int LengthsOption(const Command& command, Args args, std::size_t& k, std::vector<double>& lengths) {
    if (k + 1 == args.size()) return UsageError(command, "--lengths needs A:B:STEP or L1,L2,...");
    const std::string& text = args[++k];
    lengths.clear();
    std::vector<double> values;
    const char separator = text.find(':') != std::string::npos ? ':' : ',';
    for (std::size_t from = 0;;) {
        const std::size_t to = text.find(separator, from);
        double v = 0;
        if (!ParseNumber(text.substr(from, to == std::string::npos ? std::string::npos : to - from), v) ||
            !(v > 0))
            values.clear(), values.push_back(-1);
        else
            values.push_back(v);
        if (to == std::string::npos || values.back() < 0) break;
        from = to + 1;
    }
    const bool good = !values.empty() && values.back() > 0;
    if (good && separator == ':' && values.size() == 3 && values[0] <= values[1]) {
        const auto steps = static_cast<int>(std::floor((values[1] - values[0]) / values[2] + 1e-9));
        if (steps <= 1000)
            for (int i = 0; i <= steps; ++i)
                lengths.push_back(std::round((values[0] + i * values[2]) * 1000) / 1000);
    } else if (good && separator == ',') {
        lengths = values;
    }
    if (lengths.empty())
        return UsageError(command, Concat("--lengths takes A:B:STEP (A <= B, at most 1001 lengths) or "
                                          "L1,L2,... in m, each above 0, not ",
                                          text));
    return ExitOk;
}

// The beta chart into path, or a message and ExitRefused.
int WriteChartOrComplain(const std::string& path, const ProblemData& problem,
                         const study::ReliabilityOptions& options, const study::ReliabilityCounts& counts,
                         const study::SubsetResult* subset) {
    if (const std::string error = WriteBetaChart(path, problem, options, counts, subset); !error.empty()) {
        std::cerr << "qvrtool: " << path << ": " << error << "\n";
        return ExitRefused;
    }
    return ExitOk;
}

}  // namespace

int RunSensitivity(Args args) {
    const Command& command = FindCommand("sensitivity");
    std::string file, csv, chart, figure = "M";
    study::SensitivityOptions options;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        int status = ExitOk;
        if (a == "--range") {
            status = OptionValue(command, args, k, options.range);
            if (status == ExitOk && !study::RangeIsSound(options.range))
                return UsageError(command, Concat("--range is ", study::RangeRule, ", not ", args[k]));
        } else if (a == "--threads") {
            status = OptionValue(command, args, k, options.threads);
        } else if (a == "--min-length") {
            options.minimumLength = true;
        } else if (a == "--shift") {
            if (k + 1 == args.size()) return UsageError(command, "--shift needs PARAM=D");
            const auto shift = study::ParseShift(args[++k]);
            if (!shift)
                return UsageError(command, Concat("--shift takes ", study::ShiftSyntax, ", not ", args[k]));
            options.shifts.push_back(*shift);
        } else if (a == "--csv" || a == "--chart") {
            if (k + 1 == args.size()) return UsageError(command, Concat(a, " needs a file name"));
            (a == "--csv" ? csv : chart) = args[++k];
        } else if (a == "--chart-figure") {
            if (k + 1 == args.size())
                return UsageError(command, "--chart-figure needs a figure (M, w, F1, Lmin)");
            figure = args[++k];
        } else {
            status = TakeDatafile(command, a, file);
        }
        if (status != ExitOk) return status;
    }
    if (file.empty()) return UsageError(command, "no datafile");
    if ((figure == "Lmin" || figure == "L min") && !options.minimumLength)
        return UsageError(command, "--chart-figure Lmin needs --min-length");
    if (!chart.empty() && !chart.ends_with(".pdf") && !chart.ends_with(".svg"))
        return UsageError(command, "--chart writes a .pdf or an .svg file");
    if (!chart.empty() && WriteTornadoChart == nullptr) return HandToToolkit("sensitivity", args);
    const auto problem = ReadDatafile(file);
    if (!problem) return ExitRefused;
    if (const int status = CheckInProblem(
            command, options.shifts, [](const study::Shift& s) { return s.parameter; }, *problem);
        status != ExitOk)
        return status;
    for (const study::Shift& shift : options.shifts)
        if (const double room = study::ShiftRoom(*problem, shift.parameter); shift.distance > room)
            return UsageError(command,
                              Concat(study::ParameterName(shift.parameter), "=", Shortest(shift.distance),
                                     ": the layers beside it let it move at most ", Fixed(room, 0, 3), " m"));
    const study::SensitivityResult result = study::RunSensitivity(*problem, options);
    std::cout << study::SensitivityTable(*problem, result);
    if (!csv.empty())
        if (const int status = WriteOrComplain(csv, study::SensitivityCsv(result)); status != ExitOk)
            return status;
    if (!chart.empty()) {
        const ChartWritten written = WriteTornadoChart(chart, *problem, result, figure);
        if (written.usage) {
            std::cerr << "qvrtool: " << written.error << "\n";
            return ExitUsage;
        }
        if (const std::string& error = written.error; !error.empty()) {
            std::cerr << "qvrtool: " << chart << ": " << error << "\n";
            return ExitRefused;
        }
    }
    return result.base.outcome.stands ? ExitOk : ExitNotConverged;
}

int RunReliability(Args args) {
    const Command& command = FindCommand("reliability");
    std::string file;
    study::ReliabilityOptions options;
    bool sharded = false;
    bool design = false, limits = false, subset = false;
    double beta = study::DefaultTargetBeta;
    std::string csv, chart;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        int status = ExitOk;
        double capacity = 0;
        if (a == "--design-length") {
            design = true;
        } else if (a == "--subset") {
            subset = true;
        } else if (a == "--beta") {
            status = OptionValue(command, args, k, beta);
        } else if (a == "--lengths") {
            status = LengthsOption(command, args, k, options.lengths);
        } else if (a == "--csv" || a == "--chart") {
            if (k + 1 == args.size()) return UsageError(command, Concat(a, " needs a file name"));
            (a == "--csv" ? csv : chart) = args[++k];
        } else if (a == "--samples") {
            status = OptionValue(command, args, k, options.samples);
        } else if (a == "--seed") {
            status = OptionValue(command, args, k, options.seed, false);
        } else if (a == "--threads") {
            status = OptionValue(command, args, k, options.threads);
        } else if (a == "--moment-capacity" || a == "--max-displacement" || a == "--anchor-capacity") {
            status = OptionValue(command, args, k, capacity);
            limits = true;
            (a == "--moment-capacity"    ? options.momentCapacity
             : a == "--max-displacement" ? options.maxDisplacement
                                         : options.anchorCapacity) = capacity;
        } else if (a == "--dist") {
            if (k + 1 == args.size() || (args[k + 1] != "normal" && args[k + 1] != "lognormal"))
                return UsageError(command, "--dist is normal or lognormal");
            options.distribution =
                args[++k] == "normal" ? study::Distribution::Normal : study::Distribution::Lognormal;
        } else if (a == "--cov" || a == "--sd") {
            if (k + 1 == args.size()) return UsageError(command, Concat(a, " needs PARAM=V"));
            status = TakeVariation(command, a, args[k + 1], options.variations);
            ++k;
        } else if (a == "--shard") {
            status = ShardOption(command, args, k, options);
            sharded = true;
        } else {
            status = TakeDatafile(command, a, file);
        }
        if (status != ExitOk) return status;
    }
    if (file.empty()) return UsageError(command, "no datafile");
    if (!design && (!options.lengths.empty() || !csv.empty() || !chart.empty()))
        return UsageError(command, "--lengths, --csv and --chart go with --design-length");
    if (subset && (!design || sharded || !csv.empty()))
        return UsageError(command, "--subset goes with --design-length, without --shard or --csv");
    if (design && limits)
        return UsageError(command,
                          "--design-length finds the shortest wall that stands: it takes no capacity");
    if (design && !(beta <= 8.0))
        return UsageError(command, "--beta is a reliability index above 0 and at most 8");
    if (!chart.empty() && !chart.ends_with(".pdf") && !chart.ends_with(".svg"))
        return UsageError(command, "--chart writes a .pdf or an .svg file");
    if (!chart.empty() && WriteBetaChart == nullptr) return HandToToolkit("reliability", args);
    if (design) options.designBeta = beta;
    if (options.samples <= 0) return UsageError(command, "--samples N is needed");
    if (options.samples > std::numeric_limits<int>::max())
        return UsageError(command, "--samples is too large");
    if (options.variations.empty())
        return UsageError(command, "at least one --cov PARAM=V or --sd PARAM=V is needed");
    if (const auto refused = study::RefusedVariation(options)) return UsageError(command, *refused);
    if (options.variations.size() > study::MaxVariations)
        return UsageError(command, Concat("at most ", Int(study::MaxVariations, 0), " --cov options"));
    const auto problem = ReadDatafile(file);
    if (!problem) return ExitRefused;
    if (const int status = CheckInProblem(
            command, options.variations, [](const study::Variation& v) { return v.parameter; }, *problem);
        status != ExitOk)
        return status;
    options.problem = std::string(problem->General.ProblemName.view());
    options.digest = study::ProblemDigest(*problem);
    if (subset) {
        const study::SubsetResult result = study::RunSubsetSimulation(*problem, options);
        std::cout << study::SubsetReport(options, result);
        return chart.empty() ? ExitOk : WriteChartOrComplain(chart, *problem, options, {}, &result);
    }
    const study::ReliabilityCounts counts =
        design ? study::RunDesignLength(*problem, options) : study::RunReliability(*problem, options);
    std::cout << (sharded ? study::ShardText(options, counts) : study::ReliabilityReport(options, counts));
    if (!csv.empty())
        if (const int status = WriteOrComplain(csv, study::DesignLengthCsv(options, counts));
            status != ExitOk)
            return status;
    return chart.empty() ? ExitOk : WriteChartOrComplain(chart, *problem, options, counts, nullptr);
}

int RunReliabilityMerge(Args args) {
    const Command& command = FindCommand("reliability-merge");
    if (args.empty()) return UsageError(command, "no shard files");
    std::vector<study::ShardRead> shards;
    for (const std::string& path : args) {
        // A shard holds a line per distinct rounded figure: at four
        // significant digits a few thousand a decade, some megabytes for the
        // largest study. A bound far above that only keeps a wrong file (a
        // device, a disk image) from filling the memory.
        const FileRead file = ReadFileBounded(path, study::MaxShardBytes);
        if (!file.ok) {
            std::cerr << "qvrtool: " << file.message << "\n";
            return ExitRefused;
        }
        shards.push_back(study::ReadShardText(file.bytes));
        shards.back().source = path;
        if (!shards.back().ok) {
            std::cerr << "qvrtool: " << path << ": " << shards.back().message << "\n";
            return ExitRefused;
        }
    }
    const study::ShardRead merged = study::MergeShards(shards);
    if (!merged.ok) {
        std::cerr << "qvrtool: " << merged.message << "\n";
        return ExitRefused;
    }
    std::cout << study::ReliabilityReport(merged.options, merged.counts);
    return ExitOk;
}

}  // namespace qvr::tool
