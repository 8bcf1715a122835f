#!/usr/bin/env bash
# Every writer of qvrtool and of the Python module with the system's
# /dev/stdout (the output sent to a pipe and to a file), /dev/full and a FIFO
# as its target, run as the user runs them (as root, which may write /dev).
# Prints one line per writer and target: the exit status, the first line of
# the message and whether the target is still what it was. /dev/full and
# /dev/null are recreated should a run have replaced them.
# Usage: device_targets.sh QVRTOOL PYTHONPATH
set -u
tool=$(readlink -f "$1"); pypath=$(readlink -f "$2")
src=$(cd "$(dirname "$0")/../.." && pwd)/examples
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cd "$work"
snapshot() { stat -c "%n %F %t:%T %a" /dev/stdout /dev/full /dev/null; ls -a /dev | grep -c tmp; }
before=$(snapshot)
py() { echo "PYTHONPATH='$pypath' /usr/bin/python3 -c \"import qvr2000; $1\""; }
# name|command with TARGET in it|a fixed name (the output files, the charts,
# whose ending names their format), made a symlink to the target, or empty
writers=(
  "save|'$tool' roundtrip '$src/Ex2.qvr' TARGET|"
  "output datafile|'$tool' compute '$src/Ex2.qvr'|Ex2.2"
  "step CSV|'$tool' compute --csv '$src/Ex2.qvr'|Ex2.3.csv"
  "envelope CSV|'$tool' compute --csv '$src/Ex2.qvr'|Ex2.envelope.csv"
  "print|'$tool' print '$src/Ex2.qvr' TARGET --only general|"
  "manual|'$tool' manual TARGET|"
  "sensitivity CSV|'$tool' sensitivity '$src/Test3.qvr' --csv TARGET|"
  "SVG chart|'$tool' sensitivity '$src/Test3.qvr' --chart out.svg|out.svg"
  "PDF chart|'$tool' sensitivity '$src/Test3.qvr' --chart out.pdf|out.pdf"
  "Python save|$(py "qvr2000.Problem.open('$src/Ex2.qvr').save('TARGET')")|"
  "Python output datafiles|$(py "qvr2000.Problem.open('$src/Ex2.qvr').compute().write_output_datafiles('.')")|Ex2.2"
)
printf "%-24s %-18s %-6s %-8s %-5s %s\n" writer target status targets got message
for w in "${writers[@]}"; do
  IFS='|' read -r name command fixed <<< "$w"
  for target in "/dev/stdout>pipe" "/dev/stdout>file" /dev/full fifo; do
    rm -rf "$work"/* "$work"/.[!.]* 2>/dev/null
    path=${target%%>*}
    [ "$path" = fifo ] && { mkfifo fifo; path=$work/fifo; }
    if [ -n "$fixed" ]; then ln -s "$path" "$fixed"; run=$command; else run=${command//TARGET/$path}; fi
    case "$target" in
      *">pipe") bash -c "$run" 2> err.txt | cat > got.txt; s=${PIPESTATUS[0]} ;;
      *">file") bash -c "$run" > got.txt 2> err.txt; s=$? ;;
      *) bash -c "$run" > /dev/null 2> err.txt; s=$? ;;
    esac
    msg=$(cat err.txt); got=$(head -c 4 got.txt 2>/dev/null | tr -c '[:print:]' '.')
    kind=ok
    [ "$(snapshot)" = "$before" ] || kind="CHANGED"
    if [ -n "$fixed" ] && [ ! -L "$fixed" ]; then kind="$kind, link replaced"; fi
    if [ "$target" = fifo ] && [ ! -p fifo ]; then kind="$kind, fifo replaced"; fi
    if ls /dev | grep -q -E '\.(svg|pdf|csv|qvr)$'; then kind="$kind, file in /dev"; fi
    printf "%-24s %-18s %-6s %-8s %-5s %s\n" "$name" "$target" "$s" "$kind" "${got:--}" "$(echo "$msg" | grep -v '^$' | tail -1 | cut -c1-100)"
    if [ "$kind" != ok ]; then
      [ -c /dev/full ] || { rm -f /dev/full; mknod -m 666 /dev/full c 1 7; }
      [ -c /dev/null ] || { rm -f /dev/null; mknod -m 666 /dev/null c 1 3; }
      [ -L /dev/stdout ] || { rm -f /dev/stdout; ln -s /proc/self/fd/1 /dev/stdout; }
      ls -a /dev | grep -E 'tmp|\.(svg|pdf|csv|qvr)$' | while read -r t; do rm -f "/dev/$t"; done
    fi
  done
done
