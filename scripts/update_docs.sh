#!/usr/bin/env bash
# Writes the real output into every quoted block of the README and the docs/
# pages (the blocks marked <!-- tested -->), from the build in build/ (or the
# folder given with --build DIR). With --bench it also measures the
# performance table of docs/performance.md again (about a minute).
# Review the change with git diff before committing it: a figure that moved
# must have moved for a reason.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
bench=false
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --bench) bench=true; shift ;;
    *) echo "usage: scripts/update_docs.sh [--build DIR] [--bench]" >&2; exit 2 ;;
  esac
done
python3 scripts/doc_blocks.py --update --build "$build"
if $bench; then
  python3 scripts/bench_table.py --build "$build" docs/performance.md
fi
