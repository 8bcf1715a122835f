#!/usr/bin/env bash
# A soak of random user events (default 1500) over every window, on Xvfb
# under openbox with the real dialogs, in the sanitizer build (build-asan,
# made as scripts/sanitize.sh makes it, with the windows): any
# AddressSanitizer or UndefinedBehaviorSanitizer report, or a modal dialog
# left up, fails it.
#   QVR_SANITIZE_GUI=ON bash scripts/soak.sh [EVENTS] [SEED] [BUILD]   (needs openbox)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${3:-build-asan}")
# The dialogs answered at random may save a problem: into a folder of its own.
work=$(mktemp -d)
export QVR_SOAK_EVENTS=${1:-1500} QVR_SOAK_SEED=${2:-1} QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
[ -f scripts/lsan-qt-suppressions.txt ] && export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-qt-suppressions.txt"
cd "$work"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  "openbox >/dev/null 2>&1 & sleep 0.5; $build/tests/windows/windows_desktop_soak_tests --gtest_brief=1"
