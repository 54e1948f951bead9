#!/usr/bin/env bash
# The executable is the whole program: every DLL it imports is one of the system's own, as the
# system folder of the Wine prefix holds them (or an API set of the system's loader), so nothing
# has to be copied beside it.
# Usage: system_imports.sh EXECUTABLE  (WINEPREFIX set, the prefix made)
set -uo pipefail
system="$WINEPREFIX/drive_c/windows/system32"
[ -d "$system" ] || { echo "FAIL: no system folder in $WINEPREFIX" >&2; exit 1; }
imports=$(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports read from $1" >&2; exit 1; }
status=0
for dll in $imports; do
  # API sets are names the system's loader maps onto its own DLLs; no file bears them.
  [[ ${dll,,} == api-ms-win-* ]] && continue
  if [ -z "$(find "$system" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
    echo "FAIL: $1 imports $dll, which is no system DLL" >&2
    status=1
  fi
done
((status)) || echo "PASS: $(echo $imports | wc -w) system DLLs"
exit $status
