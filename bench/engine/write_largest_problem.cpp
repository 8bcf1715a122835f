// Writes the largest problem of the benchmarks as a datafile, so that whole
// processes (`qvrtool compute`, `min-length`, `print`) can be measured on it:
//   write_largest_problem Largest.qvr
#include "bench/engine/largest_problem.h"
#include "model/datafile.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_largest_problem FILE.qvr\n");
        return 2;
    }
    const auto problem = qvr::bench::LargestProblem();
    const qvr::WriteResult written = qvr::WriteProblemFile(argv[1], *problem);
    if (!written.ok) {
        std::fprintf(stderr, "%s\n", written.message.c_str());
        return 1;
    }
    return 0;
}
