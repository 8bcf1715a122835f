// What the commands with options share: the datafile among the arguments, and reading it.
#include "model/datafile.h"
#include "model/numbers.h"
#include "tools/command.h"

#include <iostream>

namespace qvr::tool {

int TakeDatafile(const Command& command, const std::string& argument, std::string& file) {
    if (!argument.empty() && argument[0] == '-')
        return UsageError(command, Concat("unknown option ", argument));
    if (!file.empty()) return UsageError(command, "more than one datafile");
    file = argument;
    return ExitOk;
}

std::unique_ptr<ProblemData> ReadDatafile(const std::string& file) {
    auto problem = std::make_unique<ProblemData>();
    AppState state;
    ResetProblem(*problem, state);
    SetStartupAnchorsAndAxial(*problem);
    const ReadResult read = ReadProblemFile(file, *problem);
    if (!read.ok) {
        std::cerr << "qvrtool: " << file << ": " << read.message << "\n";
        return nullptr;
    }
    return problem;
}

}  // namespace qvr::tool
