#!/usr/bin/env bash
# Configures and builds QVR2000 in build/ (Release, with tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build -j "$jobs"
