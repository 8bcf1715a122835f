// qvrtool: the problem datafile and the analysis of QVR2000 from the command line.
#include "tools/command.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace qvr::tool {

namespace {

// One entry per command; each takes a fixed number of file arguments
// (options, where a command has them, are parsed by the command itself).
constexpr Command Commands[] = {
    {"new", "FILE.qvr", "write the default new problem to FILE.qvr", RunNew},
    {"check", "FILE.qvr", "read FILE.qvr and print Length, NN, NL, NT and NP", RunCheck},
    {"roundtrip", "IN.qvr OUT.qvr", "open IN.qvr and save it as OUT.qvr", RunRoundtrip},
#ifdef QVR_WITH_MANUAL
    {"manual", "OUT.pdf", "print the nine pages of the manual into the PDF file OUT.pdf", RunManual},
#endif
    {"compute", "FILE.qvr", "compute FILE.qvr, write its output datafiles here, print each step", RunCompute},
#ifdef QVR_WITH_PRINT
    {"print", PrintUsage, "print the data and results of FILE.qvr, computed first, into the PDF file OUT.pdf", RunPrint},
#endif
};

int CountFileArguments(const char* usage) {
    int count = 0;
    bool inWord = false;
    for (const char* p = usage; *p != '\0'; ++p) {
        const bool word = *p != ' ';
        if (word && !inWord && *p != '[') ++count;
        inWord = word;
    }
    return count;
}

void PrintHelp(std::ostream& out) {
    out << "usage: qvrtool COMMAND ARGUMENTS\n\n"
           "QVR2000 sheet pile wall analysis from the command line.\n\ncommands:\n";
    for (const Command& c : Commands) {
        out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
    }
    out << "\n  --help  show this text\n";
}

}  // namespace

int UsageError(const Command& command, const std::string& why) {
    if (!why.empty()) std::cerr << "qvrtool " << command.name << ": " << why << "\n";
    std::cerr << "usage: qvrtool " << command.name << " " << command.usage << "\n";
    return ExitUsage;
}

}  // namespace qvr::tool

int main(int argc, char** argv) {
    using namespace qvr::tool;
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp(std::cout);
        return ExitOk;
    }
    if (argc < 2) {
        std::cerr << "usage: qvrtool COMMAND ARGUMENTS (qvrtool --help lists the commands)\n";
        return ExitUsage;
    }
    for (const Command& command : Commands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        std::vector<std::string> args(argv + 2, argv + argc);
        for (const std::string& a : args) {
            if (a == "--help") {
                std::cout << "usage: qvrtool " << command.name << " " << command.usage << "\n  "
                          << command.summary << "\n";
                return ExitOk;
            }
        }
        // Commands whose usage has options check their own arguments.
        const bool hasOptions = std::strchr(command.usage, '[') != nullptr;
        if (!hasOptions && static_cast<int>(args.size()) != CountFileArguments(command.usage))
            return UsageError(command, "wrong number of arguments");
        return command.run(args);
    }
    std::cerr << "qvrtool: unknown command '" << argv[1] << "'\n"
              << "usage: qvrtool COMMAND ARGUMENTS (qvrtool --help lists the commands)\n";
    return ExitUsage;
}
