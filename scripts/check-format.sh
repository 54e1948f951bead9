#!/usr/bin/env bash
# Fails when a tracked C++ file differs from .clang-format (and lists those files), or when an
# include goes up the folders' order (check-layers.sh). Usage: check-format.sh [--fix]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:tests/data/**')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
differing=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: error' | cut -d: -f1 | sort -u || true)
if [ -n "$differing" ]; then
  echo "These files differ from .clang-format (run scripts/check-format.sh --fix):"
  printf '  %s\n' $differing
  exit 1
fi
echo "format: ${#files[@]} files clean"
exec "$root/scripts/check-layers.sh"
