#!/usr/bin/env bash
# Start-up: the time from the process start until its main window is mapped on a private Xvfb
# (no window manager, its own session bus), and the memory it keeps once idle (VmRSS after half
# a second without CPU), the program's and nitrogen's (browsing a folder of pictures) in
# alternate fresh starts; each figure is the median of RUNS. The program starts from a copy in a
# folder of its own so that no settings are read or written.
# Prints the benchmark rows in Markdown with the machine's load.
# Usage: measure-startup.sh [BUILDDIR] [RUNS] [PICTUREDIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-lib.sh"
build=$(realpath "${1:-build/release}")
runs=${2:-9}
install_peers nitrogen
tmp=$(mktemp -d)
pictures=${3:-$tmp/pictures}
mkdir -p "$tmp/pictures" "$tmp/home"
trap 'stop_xvfb; rm -rf "$tmp"' EXIT
start_xvfb 1920 1080 "$tmp"
load_before=$(load_avg)
# start NAME COMMAND...: one fresh start measured, as "NAME shown_ms idle_rss_kb".
start() {
  local name=$1 out
  shift
  out=$(env -u XDG_CURRENT_DESKTOP -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=xcb HOME="$tmp/home" \
    dbus-run-session -- "$build/bench/orvane_measure" --window-shown "$@" 2>/dev/null)
  echo "$name $(sed -n 's/^shown wall_ms=//p' <<<"$out") $(sed -n 's/^idle rss_kb=\([0-9]*\).*/\1/p' <<<"$out")"
}
for ((i = 0; i < runs; i++)); do
  rm -rf "$tmp/program" && mkdir "$tmp/program"
  cp "$build/app/OrvaneWallpaperChanger" "$build/app/orvane-decoder" "$build/app/orvane-codecs.so" "$tmp/program/"
  start program "$tmp/program/OrvaneWallpaperChanger"
  start nitrogen nitrogen "$pictures"
done >"$tmp/starts"
# median NAME COLUMN
median() { awk -v n="$1" -v c="$2" '$1 == n {print $c}' "$tmp/starts" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
[ "$(awk 'NF == 3' "$tmp/starts" | wc -l)" -eq $((2 * runs)) ] || { echo "a window was not shown every time" >&2; exit 1; }
ours=$(median program 2) theirs=$(median nitrogen 2)
printf '| start-up: main window shown after the process started | %.0f ms | nitrogen: %.0f ms | %sx |\n' \
  "$ours" "$theirs" "$(ratio "$ours" "$theirs")"
printf '| idle RSS once shown | %.1f MB | nitrogen: %.1f MB | %sx |\n' "$(ratio "$(median program 3)" 1024 1)" \
  "$(ratio "$(median nitrogen 3)" 1024 1)" "$(ratio "$(median program 3)" "$(median nitrogen 3)")"
echo
echo "Median of $runs alternate starts. Load (1, 5, 15 min): $load_before before, $(load_avg) after; $(nproc) CPUs."
