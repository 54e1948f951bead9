#!/usr/bin/env bash
# Builds the benchmark's other formats from the same wallpapers as make-photo-set.sh, with the
# same light noise so they compress as photos do: large PNGs of 8 and 16 bits a sample and with
# a palette (4032x3024), GIFs (1920x1080, 256 colours) and 24-bit BMPs (4032x3024, 36 MB each).
# Files are named by their set: png8-*, png16-*, pngpal-*, gif-*, bmp-*.
# Usage: make-format-set.sh OUTDIR [COUNT]   (needs imagemagick and the two wallpaper packages)
set -euo pipefail
out=${1:?output folder}
count=${2:-24}
convert=/usr/bin/convert-im6.q16
mkdir -p "$out"
mapfile -t sources < <(find /usr/share/wallpapers /usr/share/backgrounds -type f \( -iname '*.jpg' -o -iname '*.png' \) \
  -size +300k 2>/dev/null | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no wallpapers found: install plasma-workspace-wallpapers gnome-backgrounds" >&2; exit 1; }
photo="-resize 4032x3024^ -gravity center -extent 4032x3024 -attenuate 0.25 +noise Gaussian"
formats=(
  "png8 png $photo -depth 8 PNG24:"
  "png16 png $photo -depth 16 PNG48:"
  "pngpal png $photo -colors 256 PNG8:"
  "gif gif -resize 1920x1080^ -gravity center -extent 1920x1080 -attenuate 0.25 +noise Gaussian -colors 256 GIF:"
  "bmp bmp $photo -type TrueColor BMP3:"
)
make_one() {
  local src=$1 options=$2 prefix=$3 dest=$4
  [ -s "$dest" ] && return 0
  # shellcheck disable=SC2086  # the options are a list; the last one is the output's format prefix
  "$convert" "$src" ${options% *} "${options##* }$dest.tmp" && mv "$dest.tmp" "$dest"
}
export -f make_one; export convert
for entry in "${formats[@]}"; do
  read -r name extension options <<<"$entry"
  for ((i = 0; i < count; i++)); do
    src=${sources[$((i % ${#sources[@]}))]}
    printf '%s\0%s\0%s\0%s\0' "$src" "$options" "$name" "$out/$name-$(printf %03d "$i").$extension"
  done
done | xargs -0 -n 4 -P "$(nproc)" bash -c 'make_one "$@"' _
for entry in "${formats[@]}"; do
  read -r name extension _ <<<"$entry"
  echo "$(find "$out" -name "$name-*.$extension" | wc -l) $name files in $out"
done
