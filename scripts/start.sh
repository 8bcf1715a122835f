#!/usr/bin/env bash
# Installs what is missing, builds QVR2000 and starts it on the default new problem.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/app/qvr2000 ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: start the program under a virtual X server with"
    echo "  xvfb-run -a build/app/qvr2000"
    exit 0
  fi
  exec build/app/qvr2000
fi
# Until the desktop program exists: write the default new problem.
build/tools/qvrtool new New.qvr && build/tools/qvrtool check New.qvr
