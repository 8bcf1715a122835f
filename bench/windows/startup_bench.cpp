// The program's start: creating the windows (the main window sets up the
// default problem) and the first paint of the main window, offscreen.
#include "app/create_windows.h"
#include "platform/fonts.h"
#include "platform/services.h"
#include "windows/main_window.h"
#include "windows/program_state.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* ColdChildFlag = "--cold-start-child";

// Creates the windows, shows the main window and renders it with its controls.
void StartAndPaint(qvr::ui::ScriptedServices& fake, qvr::ProgramState& program) {
    qvr::win::WindowSet& windows = qvr::app::CreateWindows(fake.services(), program);
    windows.Main->show();
    const QPixmap first = windows.Main->grab();
    benchmark::DoNotOptimize(first.cacheKey());
}

void BM_CreateWindowsAndFirstPaint(benchmark::State& state) {
    qvr::ui::ScriptedServices fake;
    // As the program's start makes it: one state, outliving the windows.
    const auto program = std::make_unique<qvr::ProgramState>();
    for (auto _ : state) {
        StartAndPaint(fake, *program);
        state.PauseTiming();
        qvr::app::DestroyWindows();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The very first start, with nothing of Qt's warmed up yet (glyphs, fonts,
// styles): what a user waits for once. Every iteration starts this program
// afresh, which times the start alone and prints the seconds it took, so
// every figure, under any number of repetitions, is a cold one.
void BM_ColdStart(benchmark::State& state) {
    // popen runs the command through the shell: name this program by its path.
    std::string command = "'";
    command.append(std::filesystem::read_symlink("/proc/self/exe").string())
        .append("' ")
        .append(ColdChildFlag);
    for (auto _ : state) {
        std::FILE* child = popen(command.c_str(), "r");
        double seconds = -1;
        if (child == nullptr || std::fscanf(child, "%lf", &seconds) != 1 || pclose(child) != 0 ||
            seconds < 0) {
            state.SkipWithError("the cold start did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_ColdStart)->Name("ColdStart")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CreateWindowsAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5);

// The child of ColdStart: one start, its seconds on standard output.
int ColdStartChild(QApplication&) {
    qvr::ui::ScriptedServices fake;
    const auto begin = std::chrono::steady_clock::now();
    const auto program = std::make_unique<qvr::ProgramState>();
    StartAndPaint(fake, *program);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    std::printf("%.9f\n", took.count());
    qvr::app::DestroyWindows();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    qvr::ui::LoadProgramFonts();
    if (argc == 2 && std::strcmp(argv[1], ColdChildFlag) == 0) return ColdStartChild(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
