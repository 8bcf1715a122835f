#!/usr/bin/env bash
# Fails when a C++ source of the tree differs from the project's .clang-format.
# Usage: scripts/check_format.sh [FILE...]   (default: every source git tracks or would track)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if clang-format --dry-run -Werror "${files[@]}"; then
  echo "check_format.sh: ${#files[@]} sources formatted"
else
  echo "check_format.sh: sources above differ from .clang-format (run: clang-format -i FILE)"
  exit 1
fi
