#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time over a scratch copy of its corpus (fuzz/corpus/NAME for the
# target fuzz_NAME), so the repository's corpus is never written to.
# Any finding fails the run; its reproducer is kept in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang is not installed; the fuzz targets are skipped"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DQVR_FUZZ=ON -DQVR_GUI=OFF -DQVR_PYTHON=OFF -DQVR_TESTS=OFF -DQVR_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release
cmake --build build-fuzz -j "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/artifacts"
  if [ -d "fuzz/corpus/${name#fuzz_}" ]; then cp -R "fuzz/corpus/${name#fuzz_}/." "$scratch/$name/corpus/"; fi
  echo "fuzz.sh: $name for $seconds s"
  if "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$scratch/$name/artifacts/" "$scratch/$name/corpus" > "$scratch/$name/log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^Done" "$scratch/$name/log" || true
  else
    status=1
    mkdir -p build-fuzz/findings
    cp "$scratch/$name/artifacts/"* build-fuzz/findings/ 2>/dev/null || true
    tail -n 60 "$scratch/$name/log"
    echo "fuzz.sh: $name found a fault; reproducers in build-fuzz/findings/"
  fi
done
exit "$status"
