#!/usr/bin/env bash
# Builds with ThreadSanitizer in build-tsan/ and runs the tests that run
# computations and file writes on several threads, the sensitivity and
# reliability studies on several threads (on plain threads here: Debian's
# oneTBB is not instrumented, see results/parallel_analysis.cpp), the
# module's Python threads (the runtime preloaded ahead of the interpreter),
# the hand-over of work between threads and the user-interface thread, and
# the main window's tests, whose Compute runs beside the painting thread, and the
# printer's, whose PDF is drawn in parts on several threads.
# Any data race fails the run (halt_on_error). The tests run are listed first.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake -S . -B build-tsan -DQVR_TSAN=ON -DQVR_GUI=ON -DQVR_TESTS=ON -DQVR_BENCH=OFF -DQVR_FUZZ=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
targets=(engine_thread_tests model_tests results_tests studies_tests qvrtool_tests qvrtool
  platform_tests windows_main_window_tests)
if grep -q '^qvr_python' <(cmake --build build-tsan --target help 2>/dev/null | sed 's/^\.\.\. //'); then
  targets+=(qvr_python)
fi
cmake --build build-tsan -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt}"
export QT_QPA_PLATFORM=offscreen
selection='^(Threads|SafeFile|Sensitivity|Reliability|DesignLength|SubsetSimulation|StudyTool|Background|MainWindow|QtPrinter)\.|^SaveFaults\.SavesOfOneFileAtOnce|^python\.threads$'
ctest --test-dir build-tsan -N -R "$selection" | grep 'Test *#'
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R "$selection"
