// One refresh of the output graphs window for the largest problem (1000
// elements, 20 loading steps): the scales read all 20 output datafiles, the
// shown step is read again and the four diagrams are painted.
#include "model/problem.h"
#include "platform/services.h"
#include "results/graph_scales.h"
#include "results/output_datafile.h"
#include "tests/support/scratch_folder.h"
#include "windows/graphs_window.h"
#include "windows/program_state.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A scratch folder with the output datafiles of steps 1..20 of a 10 m wall of
// 1000 elements, written by the engine's writer, and the program state that
// has it as its output folder.
class LargestResults {
public:
    LargestResults() {
        qvr::ProblemData& p = program->problem;
        qvr::ResetProblem(p, program->app);
        qvr::SetStartupAnchorsAndAxial(p);
        p.General.NN = qvr::MaxElements;
        p.General.NT = qvr::MaxStep;
        auto r = std::make_unique<qvr::ResultsStore>();
        for (int s = 1; s <= qvr::MaxStep; ++s) {
            for (int i = 0; i <= qvr::MaxElements; ++i) {
                const double z = 10.0 * i / qvr::MaxElements;
                r->z[i] = z;
                r->w[i] = 0.001 * s * std::cos(z / 3);
                r->M[i] = 5.0 * s * std::sin(z / 2);
                r->QMinus[i] = 3.0 * s * std::cos(z / 2) - 0.01;
                r->QPlus[i] = 3.0 * s * std::cos(z / 2);
            }
            if (!qvr::WriteOutputDatafile(qvr::OutputDatafilePath(Folder(), p, s), *r, qvr::MaxElements))
                std::abort();
        }
        program->outputFolder = Folder();
    }
    LargestResults(const LargestResults&) = delete;
    LargestResults& operator=(const LargestResults&) = delete;

    [[nodiscard]] std::string Folder() const { return folder_.path().string(); }

    std::unique_ptr<qvr::ProgramState> program = std::make_unique<qvr::ProgramState>();

private:
    // Made before the constructor's body runs, so the files are written into it.
    qvr::test::ScratchFolder folder_{"qvr-graphs-bench"};
};

void BM_GraphsWindowRefresh(benchmark::State& state) {
    const LargestResults files;
    qvr::ui::ScriptedServices fake;
    qvr::ui::Form owner;
    auto* graphs = qvr::ui::Form::Create<qvr::win::TFormGraphs>(&owner, fake.services(), *files.program);
    owner.show();
    graphs->show();
    QApplication::processEvents();
    files.program->app.CurrentStep = 7;
    for (auto _ : state) graphs->FormPaint();
    if (!fake.dialogs.Messages().empty()) state.SkipWithError("an output datafile could not be read");
}
BENCHMARK(BM_GraphsWindowRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The part of the refresh that reads the 20 files for the scales.
void BM_ComputeGraphScalesOfTwentySteps(benchmark::State& state) {
    const LargestResults files;
    const auto store = std::make_unique<qvr::ResultsStore>();
    for (auto _ : state) {
        const qvr::GraphMaximaResult r = qvr::ReadGraphMaxima(files.program->problem, *store, files.Folder());
        const qvr::GraphScales scales =
            qvr::ScreenGraphScales(r.maxima, r.depth, qvr::GraphArea{700, 420, 30});
        benchmark::DoNotOptimize(scales.xW);
    }
}
BENCHMARK(BM_ComputeGraphScalesOfTwentySteps)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
