// qvrtool compute: the whole computation of a datafile, as the Compute command runs it but without pacing.
#include "engine/computation_results.h"
#include "engine/compute.h"
#include "engine/state.h"
#include "model/numbers.h"
#include "results/output_datafile.h"
#include "results/results_csv.h"
#include "results/safe_file.h"
#include "results/step_overview.h"
#include "tools/command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace qvr::tool {

namespace {

// Messages go to standard error as the computation meets them. With --csv
// each converged step after 0 is also written as NAME.s.csv beside its output
// datafile, from the step's results as the computation hands them on.
class ToolObserver : public ComputationObserver, public OutputWriteObserver {
public:
    ToolObserver(const ProblemData& problem, std::string folder, bool csv)
        : problem_(problem), folder_(std::move(folder)), csv_(csv) {
        if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    }
    void StepResultsReady(int step, const StepResults& results) override {
        if (!csv_ || step == 0) return;
        const std::string name = CsvName(step);
        if (!WriteResultsCsv(name, results, problem_.General.NN)) {
            std::cerr << "qvrtool: " << name << ": " << UnableToWriteMessage;
            failed_ = true;
        }
    }
    void OutputNotWritten(std::string_view name) override {
        std::cerr << "qvrtool: " << folder_ << name << ": " << UnableToWriteMessage;
        failed_ = true;
    }
    void NoConvergence(int step) override {
        std::cerr << "qvrtool: loading step " << step << ":\n" << NoConvergenceMessage;
        // As with the output datafile: an older file would pass for results.
        if (csv_ && step > 0) (void)RemoveFile(CsvName(step));
    }
    void ModelNotApplicable() override { std::cerr << "qvrtool: " << ModelCheckMessage << "\n"; }
    // Some output datafile or CSV file could not be written.
    [[nodiscard]] bool WriteFailed() const { return failed_; }
    void Failed() { failed_ = true; }

private:
    std::string CsvName(int step) const {
        return Concat(folder_,
                      ResultsCsvName(OutputDatafileName(problem_.General.FileName.view(), step).view()));
    }
    const ProblemData& problem_;
    std::string folder_;
    bool csv_;
    bool failed_ = false;
};

// "step  1  converged   passes  4  max|w|  0.017254 m  max|M|  63.848 kNm/m  max|Q|  37.529 kN/m  anchor
// 1  40.196 kN/m"
std::string StepLine(const ProblemData& problem, const StepSummary& s, int step) {
    std::string line = Concat("step ", Int(step, 2), "  ", s.converged ? "converged     " : "not converged ",
                              " passes ", Int(s.passes, 2));
    if (!s.converged) return Concat(line, "  max|w| -  max|M| -  max|Q| -");
    line += Concat("  max|w| ", Fixed(s.maxW, 9, 6), " m  max|M| ", Fixed(s.maxM, 10, 3), " kNm/m  max|Q| ",
                   Fixed(s.maxQ, 10, 3), " kN/m");
    for (int j = 0; j <= problem.General.NL; ++j) {
        if (s.hasAnchor[j])
            line += Concat("  anchor ", Int(j), " ", FixedSignless0(s.anchorForce[j], 9, 3), " kN/m");
    }
    return line;
}

// NAME.envelope.csv beside the CSV files of the steps, over the steps with
// results; after a fault, or without any such step, no file of that name
// remains (an older one would pass for these results).
bool WriteEnvelopeCsv(const ProblemData& problem, const ComputationResults& kept, bool completed,
                      std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string name =
        Concat(folder, EnvelopeCsvName(OutputDatafileName(problem.General.FileName.view(), 1).view()));
    const auto envelope = std::make_unique<Envelope>();
    if (!completed || !BuildEnvelope(kept, problem.General.NT, problem.General.NN, *envelope)) {
        (void)RemoveFile(name);
        return true;
    }
    if (ReplaceFile(name, EnvelopeCsv(*envelope))) return true;
    (void)RemoveFile(name);
    std::cerr << "qvrtool: " << name << ": " << UnableToWriteMessage;
    return false;
}

}  // namespace

int RunCompute(Args args) {
    const Command& command = FindCommand("compute");
    bool csv = false;
    std::string file;
    std::string folder;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--csv") {
            csv = true;
        } else if (a == "--output-dir") {
            if (k + 1 == args.size() || args[k + 1].empty())
                return UsageError(command, "--output-dir needs a folder");
            folder = args[++k];
        } else if (const int status = TakeDatafile(command, a, file); status != ExitOk) {
            return status;
        }
    }
    if (file.empty()) return UsageError(command, "no datafile");
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        // A missing folder is made, with its parents, as mkdir -p would.
        std::filesystem::create_directories(folder, error);
        if (!std::filesystem::is_directory(folder, error)) {
            std::cerr << "qvrtool: the output folder '" << folder << "' could not be created or is no folder"
                      << (error ? Concat(" (", error.message(), ")") : std::string()) << "\n";
            return ExitRefused;
        }
    }
    const auto problem = ReadDatafile(file);
    if (!problem) return ExitRefused;
    const auto engine = std::make_unique<EngineState>();
    ToolObserver observer(*problem, folder, csv);
    // The writer tells the tool's observer of a file it could not write.
    OutputDatafileWriter writer(*problem, observer, folder);
    // With --csv every step is kept for the envelope of all steps.
    const auto kept = csv ? std::make_unique<ComputationResults>(problem->General.NT) : nullptr;
    ObserverList observers{&writer, &observer, kept.get()};
    const ComputationSummary summary = RunComputation(*problem, *engine, observers);
    if (kept && !WriteEnvelopeCsv(*problem, *kept, summary.Completed(), folder)) observer.Failed();
    for (int s = 0; s <= problem->General.NT && summary.steps[s].computed; ++s) {
        if (!summary.Completed() && s == summary.faultStep) {
            // A wall that collapses is a result: its step says so. A fault proper says nothing of the wall.
            if (summary.DoesNotStand())
                std::cout << Concat("step ", Int(s, 2), "  does not stand  passes ",
                                    Int(summary.steps[s].passes, 2))
                          << "\n";
            break;
        }
        std::cout << StepLine(*problem, summary.steps[s], s) << "\n";
    }
    if (!summary.Completed()) {
        // The message the program shows; the exit status stays that of a fault.
        std::cerr << "qvrtool: " << file << ": " << summary.FaultPlace() << ": " << summary.Message();
        if (summary.DoesNotStand()) std::cerr << " (the wall does not stand: no state balances its loads)";
        std::cerr << "\n";
        return ExitFault;
    }
    if (observer.WriteFailed()) return ExitRefused;
    if (!summary.AllConverged(problem->General.NT)) return ExitNotConverged;
    return ExitOk;
}

}  // namespace qvr::tool
