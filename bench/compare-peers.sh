#!/usr/bin/env bash
# Thumbnails the same photos with the program's intake and with three peer thumbnailers, each on
# all cores (one process per core for the peers), and prints entries per second and peak memory.
# Usage: compare-peers.sh PHOTODIR [BUILDDIR] [JOBS]   (peers: libvips-tools, libgdk-pixbuf2.0-bin, imagemagick)
# JOBS (default: every CPU the system shows) is both the peers' process count and the intake's
# worker count: on a shared machine give the number of cores really free, the same for all.
set -euo pipefail
photos=${1:?photo folder}
build=${2:-build/release}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
n=$(find "$photos" -name '*.jpg' | wc -l)
cores=${3:-$(nproc)}

peer() { # name, command reading the photo "$in" and writing the thumbnail "$out"
  local name=$1 cmd=$2 start end peak
  mkdir -p "$tmp/$name"
  start=$(date +%s.%N)
  find "$photos" -name '*.jpg' -print0 |
    /usr/bin/time -f '%M' -o "$tmp/$name.rss" xargs -0 -n 1 -P "$cores" \
      bash -c 'in=$3; out=$1/$(basename "$3" .jpg).png; eval "$2"' _ "$tmp/$name" "$cmd"
  end=$(date +%s.%N)
  peak=$(cat "$tmp/$name.rss")
  printf '%-24s %8.2f entries/s   peak %6.1f MB (largest process)\n' "$name" \
    "$(echo "$n / ($end - $start)" | bc -l)" "$(echo "$peak / 1024" | bc -l)"
}

ORVANE_BENCH_PHOTOS=$photos ORVANE_BENCH_WORKERS=$cores "$build/bench/orvane_bench" --benchmark_filter=AddPhotos \
  --benchmark_counters_tabular=true
peer vipsthumbnail 'vipsthumbnail "$in" --size 98x98 -o "$out"'
peer gdk-pixbuf-thumbnailer 'gdk-pixbuf-thumbnailer -s 98 "$in" "$out"'
peer imagemagick '/usr/bin/convert-im6.q16 -define jpeg:size=196x196 "$in" -thumbnail 98x98 "$out"'
