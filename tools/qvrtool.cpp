// qvrtool: the problem datafile and the analysis of QVR2000 from the command line.
#include "tools/command.h"
#include "tools/design_commands.h"

#include "model/numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace qvr::tool {

namespace {

constexpr const char* ComputeDetails =
    "      --csv  also write each converged step s >= 1 as NAME.s.csv beside its\n"
    "             output datafile NAME.s: z, w, M, Q-, Q+, F and the soil pressure f\n"
    "             per node, with a header row and a point as decimal separator,\n"
    "             and NAME.envelope.csv: z and the smallest and largest w, M and Q\n"
    "             of all steps at every node.\n"
    "      --output-dir DIR  write the output datafiles (and CSV files) into the\n"
    "             folder DIR instead of the working folder; DIR is created (with\n"
    "             its parents) when it does not exist.\n"
    "      Each file is written to a temporary file beside it and renamed over it.\n"
    "      Exit status 1 when a file could not be written, 3 when a loading step\n"
    "      did not converge, 4 when a floating-point fault ended the computation.\n";

constexpr const char* MinLengthDetails =
    "      Only the foot of the wall moves: the bottom Z[NL] of the deepest layer;\n"
    "      the other boundary points and NN stay. A wall stands when every loading\n"
    "      step converges without a floating-point fault. From the present length\n"
    "      (made longer by 0.5, 1, 2, ... 32 m until it stands) the search steps\n"
    "      down in 16 steps until a length fails, bisects to 1 mm, then steps up\n"
    "      through the margin to the factored length: a failure there starts the\n"
    "      search again above it. Prints the length, the largest moment and the\n"
    "      anchor forces there. The computations run in memory: no file is\n"
    "      written.\n"
    "      --factor F  factor on the embedment, from 1 to 10 (default 1.2): also\n"
    "             prints the length D + F x (L - D), L the shortest length and D\n"
    "             the deepest excavation: the deepest bottom Z[j] of a layer j\n"
    "             whose Wd is below 0.001 on either side in any loading step\n"
    "             0..NT (the top of the wall Z[0] when there is none).\n"
    "      Exit status: 0 found, 1 refused, 2 usage, 3 no length tried stands.\n";

constexpr const char* SensitivityDetails =
    "      Every property Wd Ws c Ka Kp Kn Dw q of every layer where it is not zero,\n"
    "      phi:L of every layer with phi' in the design data (the factor on tan phi',\n"
    "      Ka, Kp and Kn recomputed from the angle), EI of the wall, and the yield\n"
    "      force Fa:P and stiffness kA:P of each anchor, in turn at 1 - R and 1 + R\n"
    "      (default R 0.1) in every loading step and on both sides, except where\n"
    "      the layer is excavated; Kp stays at least Ka and Kn within Ka..Kp.\n"
    "      --shift PARAM=D adds a row at -D and +D m:\n"
    "      Zw:left or Zw:right (every step; Zw:right:S step S alone) moves the water\n"
    "      level, dig the bottom of the final excavation. The base column gives the\n"
    "      value in the step of the largest |M|. Prints the change in per cent\n"
    "      of the largest |M|, the largest |w|, each anchor force (and with\n"
    "      --min-length the shortest wall), largest effect first; \"fails\" marks a\n"
    "      case that does not stand. --csv OUT.csv writes the figures, --chart\n"
    "      OUT.pdf|OUT.svg the tornado chart of one figure, --chart-figure M (the\n"
    "      default), w, F1, F2, ... (an anchor force) or Lmin (with --min-length),\n"
    "      its bars longest first. --threads T (default: all cores).\n"
    "      Exit status: 0 done, 1 refused, 2 usage, 3 the base case does not stand.\n";

constexpr const char* ReliabilityDetails =
    "      Draws N samples of the parameters given by --cov PARAM=V[:normal|:lognormal]\n"
    "      (PARAM as Kp for every layer together, Kp:2 for layer 2 alone, EI, Fa:P,\n"
    "      kA:P, or phi, phi:2 with the factor on tan phi' and the layer's Ka, Kp\n"
    "      and Kn recomputed from the angle; V the coefficient of variation of a\n"
    "      factor of mean 1, of --dist\n"
    "      or of its own distribution) and --sd PARAM=V (Zw:left, Zw:right or dig,\n"
    "      moved by a normal distance of standard deviation V m). A normal factor\n"
    "      at or below zero is drawn again and counted; a V that would need that in\n"
    "      more than 1 % of the samples is refused. Prints for each limit state the\n"
    "      failures, Pf with its exact 95 % (Clopper-Pearson) interval and\n"
    "      beta = -Phi^-1(Pf) (with\n"
    "      no failure the one-sided 95 % upper bound and beta above it), then the\n"
    "      percentiles 5/50/95 of |M|, |w| and each anchor force of the walls that\n"
    "      stand. Limit states: the wall does not\n"
    "      stand; |M| above --moment-capacity kNm/m; |w| above --max-displacement m;\n"
    "      an anchor force above --anchor-capacity kN/m (a wall that does not stand\n"
    "      fails them all). Sample i draws from a hash of (seed, i): the figures are\n"
    "      the same for any --threads. --shard K/M analyses the samples i = K-1 (mod\n"
    "      M) and prints its partial result, which reliability-merge sums.\n"
    "      --design-length: each sample's own shortest wall Lmin (the min-length\n"
    "      search) instead of the limit states: the percentiles of Lmin, Pf(L) =\n"
    "      P(Lmin > L) and beta(L) for the --lengths A:B:STEP or L1,L2,... (m), and\n"
    "      the shortest wall for --beta B (default 3.8) with its 95 % interval;\n"
    "      --csv OUT.csv the table, --chart OUT.pdf|OUT.svg beta against L.\n"
    "      --subset: by subset simulation (Au and Beck 2001) for small Pf: N samples\n"
    "      a level, levels of conditional probability 0.1 down to the target, a\n"
    "      modified Metropolis sampler; Pf(L) with its coefficient of variation\n"
    "      (--chart too; no --shard: its levels follow each other).\n";

constexpr const char* PrintDetails =
    "      Computes FILE.qvr, then prints what the Print command prints into the PDF\n"
    "      file OUT.pdf, titled with the problem's name.\n"
    "      --colors  print the diagrams in colour (Print Colors).\n"
    "      --only LIST  a comma list of the reports to print: general, layers,\n"
    "             anchors, axial, catalogue, sections, tables, graphs, summary,\n"
    "             pressures, verification, minlength (the shortest wall, on the\n"
    "             summary page). Default: every report but verification and\n"
    "             minlength, as Print Options starts.\n"
    "      --page a4|letter  the paper size (default a4).\n"
    "      Exit status: 0 done, 1 refused, 2 usage.\n";

// One entry per command; each takes a fixed number of file arguments
// (options, where a command has them, are parsed by the command itself).
constexpr Command Commands[] = {
    {"new", "FILE.qvr", "write the default new problem to FILE.qvr", RunNew},
    {"check", "FILE.qvr", "read FILE.qvr and print Length, NN, NL, NT and NP", RunCheck},
    {"roundtrip", "IN.qvr OUT.qvr", "open IN.qvr and save it as OUT.qvr", RunRoundtrip},
    {"manual", "OUT.pdf", "print the nine pages of the manual into the PDF file OUT.pdf", RunManual},
    {"compute", "[--csv] [--output-dir DIR] FILE.qvr",
     "compute FILE.qvr, write its output datafiles here (or into DIR), print each step", RunCompute,
     ComputeDetails},
    {"min-length", "FILE.qvr [--factor F]",
     "the shortest wall of FILE.qvr that stands, and the length for a factor F on its embedment",
     RunMinLength, MinLengthDetails},
    {"sensitivity",
     "FILE.qvr [--range R] [--shift PARAM=D ...] [--min-length] [--csv OUT.csv] [--chart OUT.pdf|OUT.svg] "
     "[--chart-figure F] "
     "[--threads T]",
     "the change of the results of FILE.qvr with each parameter at -R and +R", RunSensitivity,
     SensitivityDetails},
    {"reliability",
     "FILE.qvr --samples N [--seed S] --cov PARAM=V[:DIST] ... [--sd PARAM=V ...] [--dist normal|lognormal] "
     "[--moment-capacity M] "
     "[--max-displacement W] [--anchor-capacity F] [--design-length [--subset] [--beta B] [--lengths "
     "A:B:STEP] "
     "[--csv OUT.csv] [--chart OUT.pdf|OUT.svg]] [--threads T] [--shard K/M]",
     "the probability of failure of FILE.qvr for random parameters", RunReliability, ReliabilityDetails},
    {"coefficients", CoefficientsUsage, "Ka, Kp and Kn from phi' and delta/phi'", RunCoefficients,
     CoefficientsDetails},
    {"verify", VerifyUsage, "verify FILE.qvr to EN 1997-1: embedment, bending and anchors", RunVerify,
     VerifyDetails},
    {"reliability-merge", "SHARD [SHARD ...]",
     "the figures of reliability shards together, as one run gives them", RunReliabilityMerge},
    {"print", PrintUsage, "print the data and results of FILE.qvr, computed first, into the PDF file OUT.pdf",
     RunPrint, PrintDetails},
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
        if (c.details != nullptr) out << c.details;
    }
    out << "\n  --help  show this text; COMMAND --help (or help COMMAND) shows the part of one command\n"
           "  --version  show the version\n";
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
    out << "usage: qvrtool " << command.name << " " << command.usage << "\n  " << command.summary << "\n";
    if (command.details != nullptr) out << "\n" << command.details;
}

const Command* LookUp(const char* name) {
    for (const Command& c : Commands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

int UnknownCommand(const char* name) {
    std::cerr << "qvrtool: unknown command '" << name << "'\n"
              << "usage: qvrtool COMMAND ARGUMENTS (qvrtool --help lists the commands)\n";
    return ExitUsage;
}

}  // namespace

const Command& FindCommand(std::string_view name) {
    for (const Command& c : Commands)
        if (name == c.name) return c;
    return Commands[0];  // not reached: the commands name themselves
}

int UsageError(const Command& command, const std::string& why) {
    if (!why.empty()) std::cerr << "qvrtool " << command.name << ": " << why << "\n";
    std::cerr << "usage: qvrtool " << command.name << " " << command.usage << "\n";
    return ExitUsage;
}

}  // namespace qvr::tool

namespace qvr::tool {
namespace {

int RunTool(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp(std::cout);
        return ExitOk;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "qvrtool " QVR_VERSION "\n";
        return ExitOk;
    }
    if (argc >= 2 && std::strcmp(argv[1], "help") == 0) {
        if (argc == 2) {
            PrintHelp(std::cout);
            return ExitOk;
        }
        if (argc > 3) {
            std::cerr << "usage: qvrtool help [COMMAND]\n";
            return ExitUsage;
        }
        const Command* command = LookUp(argv[2]);
        if (command == nullptr) return UnknownCommand(argv[2]);
        PrintCommandHelp(std::cout, *command);
        return ExitOk;
    }
    if (argc < 2) {
        std::cerr << "usage: qvrtool COMMAND ARGUMENTS (qvrtool --help lists the commands)\n";
        return ExitUsage;
    }
    const Command* command = LookUp(argv[1]);
    if (command == nullptr) return UnknownCommand(argv[1]);
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help") {
            PrintCommandHelp(std::cout, *command);
            return ExitOk;
        }
    }
    // Commands whose usage has options check their own arguments.
    const bool hasOptions = std::strchr(command->usage, '[') != nullptr;
    if (!hasOptions && static_cast<int>(args.size()) != CountFileArguments(command->usage))
        return UsageError(*command, "wrong number of arguments");
    return command->run(args);
}

// The answer of a command is its standard output: a redirection to a full
// disk or a closed pipe must not pass for success. Flushes it and turns a
// failed write into exit status 1 with the reason.
int FinishStandardOutput(int status) {
    errno = 0;
    std::cout.flush();
    const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) return status;
    const int error = errno;
    std::cerr << "qvrtool: the standard output could not be written"
              << (error != 0 ? Concat(" (", std::strerror(error), ")") : std::string()) << "\n";
    return ExitRefused;
}

}  // namespace
}  // namespace qvr::tool

int main(int argc, char** argv) {
    return qvr::tool::FinishStandardOutput(qvr::tool::RunTool(argc, argv));
}
