#!/usr/bin/env bash
# Builds the core libraries, qvrtool and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/ and runs the tests there. Any report
# fails the run: the build stops at the first finding (-fno-sanitize-recover=all).
# QVR_SANITIZE_GUI=ON adds the Qt libraries and their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# -O1 keeps the instrumented build and its tests quick; -g1 gives reports file and line.
cmake -S . -B build-asan -DQVR_SANITIZE=ON -DQVR_GUI="${QVR_SANITIZE_GUI:-OFF}" -DQVR_TESTS=ON \
  -DQVR_BENCH=OFF -DQVR_FUZZ=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --test-dir build-asan --output-on-failure -j "$jobs"
