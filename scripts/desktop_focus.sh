#!/usr/bin/env bash
# The focus after a refusal on a real desktop, RUNS times (default 50), each
# in a fresh run of the test program on its own Xvfb display with openbox:
# the main window minimised and maximised once, Wd of layer 2 := -5, Enter,
# OK in the real message box, then "18" typed through the X server.
#   bash scripts/desktop_focus.sh [RUNS]   (after scripts/build.sh; needs openbox and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
export QVR_DESKTOP_FOCUS=1 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-1}
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ok=0
for run in $(seq 1 "$runs"); do
  out=$(xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
    'openbox >/dev/null 2>&1 & sleep 0.5; build/tests/windows/windows_desktop_focus_tests --gtest_brief=1' 2>&1 || true)
  if grep -q "QVR_FOCUS_RESULT refused-cell" <<<"$out"; then ok=$((ok + 1)); else echo "run $run:"; echo "$out" | tail -5; fi
done
echo "$ok of $runs runs: the keys after the refusal went to the refused cell"
