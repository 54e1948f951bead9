#!/usr/bin/env bash
# One wallpaper change of the same photo at 1920x1080 and 3840x2160: the program's whole change
# (decode, compose, write the BMP, set the X root) beside feh --bg-fill and hsetroot -fill, each
# against its own Xvfb of the screen's size. Prints milliseconds per change (median of RUNS).
# Usage: compare-wallpaper-peers.sh PHOTO.jpg [BUILDDIR] [RUNS]   (peers: feh, hsetroot)
set -euo pipefail
photo=$(realpath "${1:?photo}")
build=${2:-build/release}
runs=${3:-7}
# The peers are needed only here, so they are not among the project's packages.
if ! command -v feh >/dev/null || ! command -v hsetroot >/dev/null; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends feh hsetroot
fi
tmp=$(mktemp -d)
xvfb=
stop_xvfb() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; fi
  xvfb=
}
trap 'stop_xvfb; rm -rf "$tmp"' EXIT

start_xvfb() { # WIDTH HEIGHT
  rm -f "$tmp/displayfd"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$1x$2x24" 3>"$tmp/displayfd" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 1 400); do
    [ -s "$tmp/displayfd" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$tmp/displayfd")"
}

# Median wall-clock milliseconds of RUNS runs of a command.
median_ms() {
  local i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

printf '%-10s %12s %12s %12s %10s\n' screen orvane feh hsetroot ratio
for size in 1920x1080 3840x2160; do
  w=${size%x*} h=${size#*x}
  start_xvfb "$w" "$h"
  ours=$(ORVANE_BENCH_PICTURE=$photo "$build/bench/orvane_bench" --benchmark_filter="BM_WallpaperChange/$w/$h" \
    --benchmark_repetitions="$runs" --benchmark_min_time=0 --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median"/ {printf "%d", $3 + 0.5}')
  feh_ms=$(HOME=$tmp median_ms feh --no-fehbg --bg-fill "$photo")
  hsetroot_ms=$(median_ms hsetroot -fill "$photo")
  best=$((feh_ms < hsetroot_ms ? feh_ms : hsetroot_ms))
  printf '%-10s %10s ms %10s ms %10s ms %9sx\n' "$size" "$ours" "$feh_ms" "$hsetroot_ms" \
    "$(awk -v a="$ours" -v b="$best" 'BEGIN {printf "%.2f", a / b}')"
  stop_xvfb
done
