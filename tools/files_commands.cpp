// qvrtool new, check and roundtrip: the problem datafile from the command line.
#include "model/datafile.h"
#include "model/numbers.h"
#include "tools/command.h"

#include <iostream>
#include <memory>

namespace qvr::tool {

namespace {

// A fresh problem as the program has it at start-up.
std::unique_ptr<ProblemData> StartupProblem() {
    auto problem = std::make_unique<ProblemData>();
    AppState state;
    ResetProblem(*problem, state);
    SetStartupAnchorsAndAxial(*problem);
    return problem;
}

int Write(const std::string& path, const ProblemData& problem) {
    const WriteResult written = WriteProblemFile(path, problem);
    if (!written.ok) {
        std::cerr << "qvrtool: " << written.message << "\n";
        return ExitRefused;
    }
    return ExitOk;
}

}  // namespace

int RunNew(Args args) {
    auto problem = StartupProblem();
    problem->General.FileName = Text(BareFileName(args[0]));
    return Write(args[0], *problem);
}

int RunCheck(Args args) {
    auto problem = StartupProblem();
    const ReadResult read = ReadProblemFile(args[0], *problem);
    if (!read.ok) {
        std::cerr << "qvrtool: " << args[0] << ": " << read.message << "\n";
        return ExitRefused;
    }
    const GeneralData& g = problem->General;
    std::cout << "Length " << Fixed(g.Length, 0, 3) << "  NN " << g.NN << "  NL " << g.NL << "  NT " << g.NT
              << "  NP " << g.NP << "\n";
    return ExitOk;
}

int RunRoundtrip(Args args) {
    auto problem = StartupProblem();
    const ReadResult read = ReadProblemFile(args[0], *problem);
    if (!read.ok) {
        std::cerr << "qvrtool: " << args[0] << ": " << read.message << "\n";
        return ExitRefused;
    }
    // As Save does: the file's stored name becomes the one it is saved under.
    problem->General.FileName = Text(BareFileName(args[1]));
    return Write(args[1], *problem);
}

}  // namespace qvr::tool
