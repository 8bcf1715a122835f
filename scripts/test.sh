#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/check_format.sh
# The tests and benchmarks are built even where scripts/start.sh left them out.
bash scripts/build.sh -DQVR_TESTS=ON -DQVR_BENCH=ON
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --test-dir build --output-on-failure -j "$(nproc)"
