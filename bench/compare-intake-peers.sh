#!/usr/bin/env bash
# Adding photos: the program opening a list of them (a fresh process of the real main window on
# a private Xvfb) beside four peer thumbnailers making 98x98 thumbnails of the same files at the
# same parallelism, vipsthumbnail and ImageMagick batched (many files per process),
# gdk-pixbuf-thumbnailer and ffmpegthumbnailer one file per process; a peer that cannot read a
# set (too few thumbnails, or an error) is left out of that row. Every figure
# comes from the kernel (orvane_measure): wall and CPU time of the whole processes, the memory
# the program keeps once the list is in (VmRSS) and its peak while adding (VmHWM), at lengths
# going round a set's files (LISTS="set:count ..." to choose them).
# One row per set: baseline and progressive JPEGs, each format of make-format-set.sh (large PNGs of
# 8 and 16 bits and with a palette, GIFs, BMPs, WebP, TIFF, AVIF, HEIC, JPEG XL, SVG) and all of
# them mixed; a set with no files is left out. Prints the benchmark tables in Markdown, with the machine's load before and after.
# Usage: compare-intake-peers.sh PHOTODIR [BUILDDIR] [ROUNDS] [SETS]
#   (photos: bench/make-photo-set.sh and bench/make-format-set.sh into the same folder;
#    SETS: the sets to time, by default every one of them;
#    "none" for the memory table alone)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-lib.sh"
photos=$(realpath "${1:?photo folder}")
build=$(realpath "${2:-build/release}")
ROUNDS=${3:-3}
formats="png8 png16 pngpal gif bmp webp tiff avif heic jxl svg"
SETS=${4:-baseline progressive $formats mixed}
measure=$build/bench/orvane_measure
run=$build/bench/orvane_program_run
install_peers libvips-tools libgdk-pixbuf2.0-bin imagemagick ffmpegthumbnailer webp-pixbuf-loader \
  libavif-gdk-pixbuf heif-gdk-pixbuf
tmp=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$tmp"' EXIT
start_xvfb 1920 1080 "$tmp"
export QT_QPA_PLATFORM=xcb
load_before=$(load_avg)

# The sets: the JPEGs split by their kind (jpeg: both), each other format by its name, and every
# file mixed.
find "$photos" -maxdepth 1 -name 'photo-*.jpg' | sort >"$tmp/jpeg.txt"
: >"$tmp/baseline.txt"
: >"$tmp/progressive.txt"
if [ -s "$tmp/jpeg.txt" ]; then
  tr '\n' '\0' <"$tmp/jpeg.txt" | xargs -0 identify -ping -format '%[interlace] %i\n' >"$tmp/kinds.txt"
  sed -n 's/^JPEG //p' "$tmp/kinds.txt" >"$tmp/progressive.txt"
  sed -n 's/^None //p' "$tmp/kinds.txt" >"$tmp/baseline.txt"
fi
for format in $formats; do
  find "$photos" -maxdepth 1 -name "$format-*" | sort >"$tmp/$format.txt"
done
(cd "$tmp" && cat jpeg.txt ${formats// /.txt }.txt) | sort >"$tmp/mixed.txt"

# make_list SET COUNT: a list file of COUNT entries going round the set's photos.
make_list() {
  awk -v n="$2" '{a[NR] = $0} END {for (i = 0; i < n; i++) printf "%s\r\n", a[i % NR + 1]}' \
    "$tmp/$1.txt" >"$tmp/$1-$2.lst"
  echo "$tmp/$1-$2.lst"
}

# ours SET COUNT: "wall_ms cpu_ms kept_kb peak_kb workers started_kb pss_peak_kb hwm_sum_kb" of
# the program's intake.
ours() {
  local out loaded started
  out=$("$measure" --marks "$run" intake "$(make_list "$1" "$2")" 2>/dev/null)
  loaded=$(grep '^mark loaded' <<<"$out")
  started=$(grep '^mark started' <<<"$out")
  [ -n "$loaded" ] || { echo "the intake of $1-$2 failed" >&2; exit 1; }
  # The peak of the whole tree, decoder workers included.
  echo "$(field wall_ms "$loaded") $(field cpu_ms "$loaded") $(field rss_kb "$loaded") \
$(field tree_peak_kb "$loaded") $(grep -o 'workers=[0-9]*' <<<"$out" | cut -d= -f2) $(field rss_kb "$started") \
$(field tree_pss_peak_kb "$loaded") $(field tree_hwm_kb "$loaded")"
}

# The peers, each making the thumbnails of its arguments in $out.
vips_batch() { exec vipsthumbnail --size 98x98 -o "$out/%s.png" "$@"; }
magick_batch() { exec mogrify -path "$out" -format png -define jpeg:size=196x196 -thumbnail 98x98 "$@"; }
pixbuf_one() { exec gdk-pixbuf-thumbnailer -s 98 "$1" "$out/$(basename "$1").png"; }
ffmpeg_one() { exec ffmpegthumbnailer -s 98 -i "$1" -o "$out/$(basename "$1").png"; }
export -f vips_batch magick_batch pixbuf_one ffmpeg_one
export out=$tmp/out

# peer SET JOBS BATCH FUNCTION: "wall_ms cpu_ms maxrss_kb" of the peer on the set's files, BATCH
# files per process, JOBS processes at a time; "- - -" where it cannot make them all.
peer() {
  local line
  rm -rf "$out" && mkdir -p "$out"
  line=$(tr '\n' '\0' <"$tmp/$1.txt" |
    "$measure" xargs -0 -n "$3" -P "$2" bash -c "$4"' "$@"' _ 2>/dev/null | grep '^exit')
  if [ "$(field status "$line")" != 0 ] || [ "$(find "$out" -type f | wc -l)" -ne "$(wc -l <"$tmp/$1.txt")" ]; then
    echo "  $4 cannot read all of $1" >&2
    echo "- - -"
    return
  fi
  echo "$(field wall_ms "$line") $(field cpu_ms "$line") $(field maxrss_kb "$line")"
}

echo "### Adding photos (same files, same parallelism, median of $ROUNDS rounds; speed ratio = fastest peer's time / ours)"
echo
echo "| set | files | program: wall / CPU | fastest peer: wall / CPU | speed ratio (wall) | CPU ratio |"
echo "|---|---|---|---|---|---|"
# median FILE COLUMN: the median of one column of numbers ("-" where any round failed).
median() {
  if grep -q '^-' "$1"; then echo -; return; fi
  cut -d' ' -f"$2" "$1" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

peers=("vipsthumbnail vips_batch" "ImageMagick magick_batch" "gdk-pixbuf-thumbnailer pixbuf_one"
  "ffmpegthumbnailer ffmpeg_one")
for set in $SETS; do
  [ -s "$tmp/$set.txt" ] || continue
  n=$(wc -l <"$tmp/$set.txt")
  read -r _ _ _ _ workers _ <<<"$(ours "$set" "$n")"
  batch=$(((n + workers - 1) / workers))
  # Rounds of the program and every peer in turn, so that a change of the machine's load falls
  # on all of them; each figure is the median of its rounds.
  rm -f "$tmp"/round-*
  for ((round = 0; round < ROUNDS; round++)); do
    read -r wall cpu _ <<<"$(ours "$set" "$n")"
    echo "$wall $cpu" >>"$tmp/round-ours"
    for k in "${!peers[@]}"; do
      read -r name fn <<<"${peers[$k]}"
      per=$batch
      [[ "$fn" == *_one ]] && per=1
      peer "$set" "$workers" "$per" "$fn" >>"$tmp/round-$k"
    done
  done
  our_wall=$(median "$tmp/round-ours" 1) our_cpu=$(median "$tmp/round-ours" 2)
  best_name= best_wall= best_cpu=
  for k in "${!peers[@]}"; do
    read -r name _ <<<"${peers[$k]}"
    wall=$(median "$tmp/round-$k" 1) cpu=$(median "$tmp/round-$k" 2)
    echo "  $name on $set: wall $wall ms, CPU $cpu ms" >&2
    [ "$wall" != - ] || continue
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN {exit !(a < b)}'; then
      best_name=$name best_wall=$wall best_cpu=$cpu
    fi
  done
  printf '| %s | %d | %.0f / %.0f ms | %s: %.0f / %.0f ms | %sx | %sx |\n' "$set" "$n" "$our_wall" "$our_cpu" \
    "$best_name" "$best_wall" "$best_cpu" "$(ratio "$best_wall" "$our_wall")" "$(ratio "$best_cpu" "$our_cpu")"
done
echo
[ -z "${workers:-}" ] || echo "Workers and peer processes at a time: $workers."
echo
echo "### Memory of the program adding a list (kept: VmRSS once the list is in; peak of the program and its decoder workers while adding: the highest sum of their PSS, of their VmRSS, and the sum of each one's VmHWM)"
echo
echo "| list | entries | at start | kept | allowed (48 MB + 25 KB an entry) | peak PSS | peak VmRSS | VmHWM summed |"
echo "|---|---|---|---|---|---|---|---|"
default_lists="jpeg:50 jpeg:2000 jpeg:10000 baseline:10000 progressive:2000 png8:50 png8:2000 png16:2000 mixed:50 mixed:2000 mixed:10000"
for list in ${LISTS:-$default_lists}; do
  set=${list%:*} count=${list#*:}
  [ -s "$tmp/$set.txt" ] || continue
  read -r _ _ kept peak _ started pss hwm <<<"$(ours "$set" "$count")"
  printf '| %s | %d | %.1f MB | %.1f MB | %.1f MB | %.1f MB | %.1f MB | %.1f MB |\n' "$set" "$count" \
    "$(ratio "$started" 1024 1)" "$(ratio "$kept" 1024 1)" \
    "$(awk -v n="$count" 'BEGIN {printf "%.1f", 48 + n * 25 / 1024}')" "$(ratio "$pss" 1024 1)" \
    "$(ratio "$peak" 1024 1)" "$(ratio "$hwm" 1024 1)"
done
echo
echo "Load (1, 5, 15 min): $load_before before, $(load_avg) after; $(nproc) CPUs."
