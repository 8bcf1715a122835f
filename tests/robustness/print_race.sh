#!/usr/bin/env bash
# Two `qvrtool print` runs at once in one folder, of two datafiles that share
# their File Name: every round, each printout must be the one its own datafile
# prints alone (compared as text, the date line left out).
# Usage: print_race.sh QVRTOOL ROUNDS A.qvr B.qvr
set -u
tool=$(readlink -f "$1"); rounds=$2; a=$(readlink -f "$3"); b=$(readlink -f "$4")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
text() { pdftotext -layout "$1" - | grep -v "Printed by"; }
mkdir "$work/alone" "$work/race"
(cd "$work/alone" && "$tool" print "$a" a.pdf >/dev/null && "$tool" print "$b" b.pdf >/dev/null) || exit 2
text "$work/alone/a.pdf" > "$work/a.txt"; text "$work/alone/b.pdf" > "$work/b.txt"
cmp -s "$work/a.txt" "$work/b.txt" && { echo "the two datafiles print the same"; exit 2; }
wrong=0; failed=0
for ((r = 1; r <= rounds; r++)); do
  (cd "$work/race" && { "$tool" print "$a" a.pdf >/dev/null 2>&1 & pa=$!; "$tool" print "$b" b.pdf >/dev/null 2>&1 & pb=$!;
     wait $pa || echo fail; wait $pb || echo fail; }) > "$work/status"
  [ -s "$work/status" ] && failed=$((failed + 1))
  cmp -s <(text "$work/race/a.pdf") "$work/a.txt" || wrong=$((wrong + 1))
  cmp -s <(text "$work/race/b.pdf") "$work/b.txt" || wrong=$((wrong + 1))
done
echo "$(basename "$a") against $(basename "$b"): $rounds rounds, $wrong wrong printouts, $failed rounds with a failed run"
[ "$wrong" -eq 0 ] && [ "$failed" -eq 0 ]
