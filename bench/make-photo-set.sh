#!/usr/bin/env bash
# Builds the benchmark's photo set: the large wallpapers of Debian's plasma-workspace-wallpapers and
# gnome-backgrounds re-encoded into camera-like JPEGs (6000x4000 q92 4:2:2, 4032x3024 q88 4:2:0,
# portrait, progressive) with light noise so the files have camera sizes.
# Usage: make-photo-set.sh OUTDIR [COUNT]   (needs imagemagick and the two wallpaper packages)
set -euo pipefail
out=${1:?output folder}
count=${2:-200}
convert=/usr/bin/convert-im6.q16
mkdir -p "$out"
mapfile -t sources < <(find /usr/share/wallpapers /usr/share/backgrounds -type f \( -iname '*.jpg' -o -iname '*.png' \) \
  -size +300k 2>/dev/null | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no wallpapers found: install plasma-workspace-wallpapers gnome-backgrounds" >&2; exit 1; }
variants=(
  "-resize 6000x4000^ -gravity center -extent 6000x4000 -quality 92 -sampling-factor 2x1"
  "-resize 4032x3024^ -gravity center -extent 4032x3024 -quality 88 -sampling-factor 2x2"
  "-resize 3024x4032^ -gravity center -extent 3024x4032 -quality 88 -sampling-factor 2x2"
  "-resize 6000x4000^ -gravity center -extent 6000x4000 -quality 90 -sampling-factor 2x2 -interlace JPEG"
)
make_one() {
  local i=$1 src=$2 variant=$3 dest=$4
  [ -s "$dest" ] && return 0
  # shellcheck disable=SC2086  # the variant is a list of options
  "$convert" "$src" $variant -attenuate 0.25 +noise Gaussian "$dest"
}
export -f make_one; export convert
for ((i = 0; i < count; i++)); do
  src=${sources[$((i % ${#sources[@]}))]}
  variant=${variants[$((i % ${#variants[@]}))]}
  printf '%s\0%s\0%s\0%s\0' "$i" "$src" "$variant" "$out/photo-$(printf %03d "$i").jpg"
done | xargs -0 -n 4 -P "$(nproc)" bash -c 'make_one "$@"' _
echo "$(find "$out" -name 'photo-*.jpg' | wc -l) photos in $out"
