// Writes the largest problem of the benchmarks as a datafile, so that whole
// processes (`qvrtool compute`, `min-length`, `print`) can be measured on it:
//   write_largest_problem Largest.qvr
// or, with --every-limit, the print benchmark's problem: the default problem
// grown to every limit (20 layers of 1 m, 1000 elements, 20 steps; its whole
// printout is 345 pages).
#include "bench/engine/largest_problem.h"
#include "model/datafile.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    const bool everyLimit = argc == 3 && std::string_view(argv[1]) == "--every-limit";
    if (argc != 2 && !everyLimit) {
        std::fprintf(stderr, "usage: write_largest_problem [--every-limit] FILE.qvr\n");
        return 2;
    }
    auto problem = qvr::bench::LargestProblem();
    if (everyLimit) {
        problem = qvr::StartupProblem();
        problem->General.NL = qvr::MaxLayers;
        problem->General.NN = qvr::MaxElements;
        problem->General.NT = qvr::MaxStep;
        qvr::UpdateLength(*problem);
    }
    const qvr::WriteResult written = qvr::WriteProblemFile(argv[argc - 1], *problem);
    if (!written.ok) {
        std::fprintf(stderr, "%s\n", written.message.c_str());
        return 1;
    }
    return 0;
}
