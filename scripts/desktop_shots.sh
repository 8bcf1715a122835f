#!/usr/bin/env bash
# Pictures of the program as a user sees it, on Xvfb under openbox, at
# QT_SCALE_FACTOR 1 and 2 (on a screen twice as large, so the same room):
# the Verification window of docs/design/Ex2-design.qvr opened by its Alt
# key, and the question that an edit followed by Ctrl+N asks.
#   bash scripts/desktop_shots.sh [FOLDER]   (after scripts/build.sh; needs openbox, xdotool, imagemagick)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/shots}")
mkdir -p "$out"
work=$(mktemp -d)
cp docs/design/Ex2-design.qvr "$work/"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}" QT_QPA_PLATFORM=xcb
program=$(realpath build/app/qvr2000)
for scale in 1 2; do
  xvfb-run -a -s "-screen 0 $((1280 * scale))x$((1024 * scale))x24" sh -c "
    openbox >/dev/null 2>&1 & sleep 0.7
    cd '$work' && QT_SCALE_FACTOR=$scale '$program' Ex2-design.qvr >/dev/null 2>&1 & sleep 2.5
    xdotool key alt+r; sleep 2.5
    import -window root '$out/verification-x$scale.png'
    xdotool windowactivate --sync \$(xdotool search --name 'QVR2000 - Sheet Pile Wall' | head -1)
    sleep 0.5; xdotool key Down Down; xdotool type 'Ex2 checked'; sleep 0.3; xdotool key ctrl+n; sleep 1.5
    import -window root '$out/unsaved-x$scale.png'"
done
ls "$out"
