// The largest analysis (NN 1000, NT 20) in memory, the same with its 20 output datafiles, and the minimum
// length of the largest problem. Run the file benchmark once more while another process writes to the disk,
// e.g.
//   dd if=/dev/zero of=/var/tmp/load bs=1M count=4000 oflag=direct & bench_results --benchmark_filter=Files
#include "bench/engine/largest_problem.h"
#include "engine/computation_results.h"
#include "results/min_length.h"
#include "results/output_datafile.h"
#include "tests/support/scratch_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace qvr;
using qvr::bench::LargestProblem;

// The folder of the output datafiles: one under $QVR_BENCH_DIR (to measure a
// disk of one's choice), else under the system's temporary folder.
class OutputFolder {
public:
    [[nodiscard]] std::string path() const { return folder_.path().string(); }

private:
    static std::filesystem::path Base() {
        const char* chosen = std::getenv("QVR_BENCH_DIR");
        return chosen != nullptr && *chosen != '\0' ? std::filesystem::path(chosen)
                                                    : std::filesystem::temp_directory_path();
    }
    qvr::test::ScratchFolder folder_{"qvr-bench-results", Base()};
};

// The computation into a keeper the caller keeps, as the studies run it:
// every step's results copied, nothing written, nothing allocated.
void BM_LargestAnalysisInMemory(benchmark::State& state) {
    const auto original = LargestProblem();
    auto work = std::make_unique<ProblemData>(*original);
    auto engine = std::make_unique<EngineState>();
    ComputationResults kept;
    for (auto _ : state) {
        *work = *original;
        if (!ComputeProblem(*work, *engine, kept).AllConverged(MaxStep))
            state.SkipWithError("the largest problem did not converge");
        benchmark::DoNotOptimize(kept.Step(MaxStep).M[0]);
    }
}
BENCHMARK(BM_LargestAnalysisInMemory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The computation with the writer of the output datafiles alone, as qvrtool
// compute runs it: 20 files of 1001 node lines each (about 87 KB), each
// through its temporary file.
void BM_LargestAnalysisWithFiles(benchmark::State& state) {
    const OutputFolder folder;
    const auto original = LargestProblem();
    auto work = std::make_unique<ProblemData>(*original);
    auto engine = std::make_unique<EngineState>();
    OutputWriteObserver quiet;
    OutputDatafileWriter writer(*work, quiet, folder.path());
    for (auto _ : state) {
        *work = *original;
        if (!RunComputation(*work, *engine, writer).AllConverged(MaxStep) || !writer.AllWritten())
            state.SkipWithError("the largest problem did not converge or a file was not written");
    }
}
BENCHMARK(BM_LargestAnalysisWithFiles)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_MinimumLengthOfTheLargestProblem(benchmark::State& state) {
    const auto problem = LargestProblem();
    int computations = 0;
    double length = 0;
    for (auto _ : state) {
        const auto result = std::make_unique<MinimumLengthResult>(
            FindMinimumLength(*problem, DefaultEmbedmentFactor, static_cast<int>(state.range(0))));
        computations = result->computations;
        length = result->length;
    }
    state.counters["computations"] = computations;
    state.counters["length_m"] = length;
}
// On one thread, on 8 and on 15 (the scans and the bisection computing lengths at once).
BENCHMARK(BM_MinimumLengthOfTheLargestProblem)
    ->Arg(1)
    ->Arg(8)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
