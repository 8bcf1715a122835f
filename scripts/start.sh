#!/usr/bin/env bash
# Installs what building and running QVR2000 needs, builds it and starts it on
# the default new problem. The tests' tool chain is left to scripts/test.sh:
# without it the build leaves out the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
headless=()
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  headless=(xvfb xauth)  # for xvfb-run, the way to start it here
fi
bash scripts/setup.sh run "${headless[@]}"
if [ "$(dpkg-query -W -f='${Status}\n' libgtest-dev libgmock-dev libbenchmark-dev 2>/dev/null |
        grep -c 'install ok installed')" -eq 3 ]; then
  bash scripts/build.sh
else
  bash scripts/build.sh -DQVR_TESTS=OFF -DQVR_BENCH=OFF
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start the program under a virtual X server with"
  echo "  xvfb-run -a build/app/qvr2000"
  exit 0
fi
exec build/app/qvr2000
