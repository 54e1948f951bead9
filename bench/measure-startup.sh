#!/usr/bin/env bash
# Start-up: the time from the program's process start until its main window is mapped on a
# private Xvfb (no window manager, its own session bus), the median of RUNS fresh starts, each
# from a copy of the program in a folder of its own so that no settings are read or written.
# Prints the README's row in Markdown with the machine's load.
# Usage: measure-startup.sh [BUILDDIR] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-lib.sh"
build=$(realpath "${1:-build/release}")
runs=${2:-9}
tmp=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$tmp"' EXIT
start_xvfb 1920 1080 "$tmp"
load_before=$(load_avg)
for ((i = 0; i < runs; i++)); do
  rm -rf "$tmp/program" && mkdir "$tmp/program"
  cp "$build/app/OrvaneWallpaperChanger" "$tmp/program/"
  env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb \
    dbus-run-session -- "$build/bench/orvane_measure" --window-shown "$tmp/program/OrvaneWallpaperChanger" \
    2>/dev/null | sed -n 's/^shown wall_ms=//p'
done | sort -n >"$tmp/times"
[ "$(wc -l <"$tmp/times")" -eq "$runs" ] || { echo "the window was not shown every time" >&2; exit 1; }
median=$(awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}' "$tmp/times")
printf '| start-up: main window shown after the process started | %.0f ms (median of %d; %s to %s) | at most 300 ms |\n' \
  "$median" "$runs" "$(head -n1 "$tmp/times")" "$(tail -n1 "$tmp/times")"
echo
echo "Load (1, 5, 15 min): $load_before before, $(load_avg) after; $(nproc) CPUs."
