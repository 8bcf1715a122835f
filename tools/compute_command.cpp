// qvrtool compute: the whole computation of a datafile, as the Compute command runs it but without pacing.
#include "engine/compute.h"
#include "engine/state.h"
#include "model/datafile.h"
#include "model/numbers.h"
#include "tools/command.h"

#include <iostream>
#include <memory>

namespace qvr::tool {

namespace {

// Messages go to standard error as the computation meets them.
class ToolObserver : public ComputationObserver {
public:
    void OutputNotWritten(std::string_view name) override {
        std::cerr << "qvrtool: " << name << ": " << UnableToWriteMessage;
    }
    void NoConvergence(int step) override {
        std::cerr << "qvrtool: loading step " << step << ":\n" << NoConvergenceMessage;
    }
    void ModelNotApplicable() override { std::cerr << "qvrtool: " << ModelCheckMessage << "\n"; }
};

// "step  1  converged   passes  4  max|w|  0.017254 m  max|M|  63.848 kNm/m  max|Q|  37.529 kN/m  anchor 1  40.196 kN/m"
std::string StepLine(const ProblemData& problem, const StepSummary& s, int step) {
    std::string line = Concat("step ", Int(step, 2), "  ", s.converged ? "converged     " : "not converged ",
                              " passes ", Int(s.passes, 2));
    if (!s.converged) return Concat(line, "  max|w| -  max|M| -  max|Q| -");
    line += Concat("  max|w| ", Fixed(s.maxW, 9, 6), " m  max|M| ", Fixed(s.maxM, 10, 3), " kNm/m  max|Q| ",
                   Fixed(s.maxQ, 10, 3), " kN/m");
    for (int j = 0; j <= problem.General.NL; ++j) {
        if (s.hasAnchor[j]) line += Concat("  anchor ", Int(j), " ", Fixed(s.anchorForce[j], 9, 3), " kN/m");
    }
    return line;
}

}  // namespace

int RunCompute(Args args) {
    auto problem = std::make_unique<ProblemData>();
    AppState state;
    ResetProblem(*problem, state);
    SetStartupAnchorsAndAxial(*problem);
    const ReadResult read = ReadProblemFile(args[0], *problem);
    if (!read.ok) {
        std::cerr << "qvrtool: " << args[0] << ": " << read.message << "\n";
        return ExitRefused;
    }
    ToolObserver observer;
    const ComputationSummary summary = RunComputation(*problem, TheEngine(), observer);
    for (int s = 0; s <= problem->General.NT && summary.steps[s].computed; ++s) {
        if (!summary.Completed() && s == summary.faultStep) break;
        std::cout << StepLine(*problem, summary.steps[s], s) << "\n";
    }
    if (!summary.Completed()) {
        const std::string where =
            summary.faultStep < 0 ? std::string("the mesh") : Concat("loading step ", Int(summary.faultStep));
        std::cerr << "qvrtool: " << args[0] << ": " << where << ": " << summary.Message() << "\n";
        return ExitFault;
    }
    return summary.AllConverged(problem->General.NT) ? ExitOk : ExitNotConverged;
}

}  // namespace qvr::tool
