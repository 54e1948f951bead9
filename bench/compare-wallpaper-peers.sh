#!/usr/bin/env bash
# One wallpaper change as a whole process, the program's own (decode, compose, write the BMP,
# set the X root) beside feh --bg-fill, hsetroot -fill and xwallpaper --zoom on the same picture,
# each against a private Xvfb of the screen's size: 1920x1080 and 3840x2160, one picture of each
# kind given (a baseline and a progressive JPEG, PNGs, a GIF, a BMP).
# Wall and CPU time (user + system) come from the kernel (orvane_measure), the median of RUNS.
# Then playback: the main window plays CHANGES changes of the first two pictures in turn onto a
# 1920x1080 root, and the memory it keeps (VmRSS) after the first and after the last is read.
# Prints the benchmark tables in Markdown with the machine's load before and after.
# Usage: compare-wallpaper-peers.sh BUILDDIR RUNS CHANGES PICTURE...   (each row is named by the
# picture's file name up to its first "-")
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-lib.sh"
build=$(realpath "${1:?build folder}")
runs=${2:?runs}
changes=${3:?changes}
shift 3
pictures=()
for picture in "$@"; do pictures+=("$(realpath "$picture")"); done
[ ${#pictures[@]} -ge 2 ] || { echo "give at least two pictures" >&2; exit 2; }
measure=$build/bench/orvane_measure
install_peers feh hsetroot xwallpaper
tmp=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$tmp"' EXIT
load_before=$(load_avg)

# median_of COMMAND...: "wall_ms cpu_ms", each the median of its own over the runs ("- -" where
# the command fails).
median_of() {
  local i line
  : >"$tmp/runs"
  for ((i = 0; i < runs; i++)); do
    line=$("$measure" "$@" 2>/dev/null | grep '^exit')
    # A peer that cannot read the format (xwallpaper: GIF, BMP) is left out of the row.
    if [ "$(field status "$line")" != 0 ]; then
      echo "failed: $*" >&2
      echo "- -"
      return
    fi
    echo "$(field wall_ms "$line") $(field cpu_ms "$line")" >>"$tmp/runs"
  done
  echo "$(cut -d' ' -f1 "$tmp/runs" | sort -n | awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}') \
$(cut -d' ' -f2 "$tmp/runs" | sort -n | awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}')"
}

echo "### One wallpaper change, whole process (median of $runs; speed ratio = the fastest peer's wall time / ours)"
echo
echo "| screen | picture | program: wall / CPU | feh --bg-fill | hsetroot -fill | xwallpaper --zoom | speed ratio | CPU ratio (ours / that peer's) |"
echo "|---|---|---|---|---|---|---|---|"
for size in 1920x1080 3840x2160; do
  w=${size%x*} h=${size#*x}
  start_xvfb "$w" "$h" "$tmp"
  for picture in "${pictures[@]}"; do
    kind=$(basename "$picture")
    kind=${kind%%-*}
    read -r ours_wall ours_cpu <<<"$(median_of "$build/bench/orvane_program_run" change "$picture" "$w" "$h")"
    read -r feh_wall feh_cpu <<<"$(HOME=$tmp median_of feh --no-fehbg --bg-fill "$picture")"
    read -r hs_wall hs_cpu <<<"$(median_of hsetroot -fill "$picture")"
    read -r xw_wall xw_cpu <<<"$(median_of xwallpaper --zoom "$picture")"
    # The fastest peer by wall time.
    best_wall=$feh_wall best_cpu=$feh_cpu
    for peer in "$hs_wall $hs_cpu" "$xw_wall $xw_cpu"; do
      read -r wall cpu <<<"$peer"
      [ "$wall" != - ] || continue
      if [ "$best_wall" = - ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN {exit !(a < b)}'; then
        best_wall=$wall best_cpu=$cpu
      fi
    done
    printf '| %s | %s | %s / %s ms | %s / %s ms | %s / %s ms | %s / %s ms | %sx | %sx |\n' "$size" \
      "$kind" "$ours_wall" "$ours_cpu" "$feh_wall" "$feh_cpu" "$hs_wall" "$hs_cpu" "$xw_wall" "$xw_cpu" \
      "$(ratio "$best_wall" "$ours_wall")" "$(ratio "$ours_cpu" "$best_cpu")"
  done
  stop_xvfb
done
start_xvfb 1920 1080 "$tmp"
printf '%s\r\n' "${pictures[0]}" "${pictures[1]}" >"$tmp/two.lst"
out=$(QT_QPA_PLATFORM=xcb "$measure" --marks "$build/bench/orvane_program_run" changes "$tmp/two.lst" "$changes" 2>/dev/null)
first=$(grep '^mark first' <<<"$out")
last=$(grep '^mark last' <<<"$out")
[ -n "$last" ] || { echo "playback failed" >&2; exit 1; }
stop_xvfb
echo
echo "### Playback: $changes changes in a row at 1920x1080 (VmRSS of the program)"
echo
echo "| after the first | after the last | growth | peak |"
echo "|---|---|---|---|"
printf '| %.1f MB | %.1f MB | %.1f MB | %.1f MB |\n' "$(ratio "$(field rss_kb "$first")" 1024 1)" \
  "$(ratio "$(field rss_kb "$last")" 1024 1)" \
  "$(ratio "$(($(field rss_kb "$last") - $(field rss_kb "$first")))" 1024 1)" "$(ratio "$(field hwm_kb "$last")" 1024 1)"
echo
echo "Pictures: $(identify -ping -format '%f %wx%h %[interlace]; ' "${pictures[@]}" 2>/dev/null)"
echo "Load (1, 5, 15 min): $load_before before, $(load_avg) after; $(nproc) CPUs."
