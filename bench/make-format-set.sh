#!/usr/bin/env bash
# Builds the benchmark's other formats from the same wallpapers as make-photo-set.sh, with the
# same light noise so they compress as photos do: large PNGs of 8 and 16 bits a sample and with
# a palette (4032x3024), GIFs (1920x1080, 256 colours) and 24-bit BMPs (4032x3024, 36 MB each);
# then the newer formats at the photos' 4032x3024, encoded from the 8-bit PNGs as cameras and
# phones make them: lossy WebP (quality 85), LZW-compressed TIFF, AVIF (quantizer 20 to 40), HEIC
# (quality 80) and lossy JPEG XL (distance 1), and SVG drawings of 1920x1080 (gradients, a few
# hundred shapes and a caption).
# Files are named by their set: png8-*, png16-*, pngpal-*, gif-*, bmp-*, webp-*, tiff-*, avif-*,
# heic-*, jxl-*, svg-*.
# Usage: make-format-set.sh OUTDIR [COUNT]   (needs imagemagick, libavif-bin, libheif-examples,
# libjxl-tools and the two wallpaper packages)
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

# The newer formats from the 8-bit PNGs, each encoder on one core (they run side by side).
encoders=(
  "webp webp $convert SRC -quality 85 DEST"
  "tiff tiff $convert SRC -compress LZW DEST"
  "avif avif avifenc --jobs 1 --speed 8 --min 20 --max 40 SRC DEST"
  "heic heic heif-enc -q 80 -o DEST SRC"
  "jxl jxl cjxl --num_threads=0 -d 1 -e 3 SRC DEST"
)
encode_one() {
  local dest=$1 command=$2 src=$3
  [ -s "$dest" ] && return 0
  command=${command//SRC/$src}
  # shellcheck disable=SC2086  # the command is a list of words
  ${command//DEST/$dest.tmp.${dest##*.}} >/dev/null 2>&1 && mv "$dest.tmp.${dest##*.}" "$dest"
}
# svg_one DEST SEED: a drawing of gradients, a few hundred shapes and a caption.
svg_one() {
  [ -s "$1" ] && return 0
  awk -v seed="$2" 'BEGIN {
    srand(seed)
    print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">"
    print "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
    printf "<stop offset=\"0\" stop-color=\"#%06x\"/><stop offset=\"1\" stop-color=\"#%06x\"/>", int(rand() * 16777215), int(rand() * 16777215)
    print "</linearGradient>"
    for (g = 0; g < 8; g++)
      printf "<radialGradient id=\"g%d\"><stop offset=\"0\" stop-color=\"#%06x\"/><stop offset=\"1\" stop-color=\"#%06x\" stop-opacity=\"0\"/></radialGradient>\n", g, int(rand() * 16777215), int(rand() * 16777215)
    print "</defs><rect width=\"1920\" height=\"1080\" fill=\"url(#sky)\"/>"
    for (i = 0; i < 300; i++) {
      if (i % 3 == 0)
        printf "<circle cx=\"%d\" cy=\"%d\" r=\"%d\" fill=\"url(#g%d)\"/>\n", rand() * 1920, rand() * 1080, 20 + rand() * 200, i % 8
      else if (i % 3 == 1)
        printf "<path d=\"M%d %d Q%d %d %d %d T%d %d\" stroke=\"#%06x\" stroke-width=\"%d\" fill=\"none\" opacity=\"0.7\"/>\n", rand() * 1920, rand() * 1080, rand() * 1920, rand() * 1080, rand() * 1920, rand() * 1080, rand() * 1920, rand() * 1080, int(rand() * 16777215), 2 + rand() * 12
      else
        printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" rx=\"12\" fill=\"#%06x\" opacity=\"0.5\" transform=\"rotate(%d 960 540)\"/>\n", rand() * 1920, rand() * 1080, 40 + rand() * 300, 40 + rand() * 300, int(rand() * 16777215), rand() * 360
    }
    printf "<text x=\"80\" y=\"1000\" font-family=\"sans-serif\" font-size=\"64\" fill=\"white\">Drawing %d</text>\n", seed
    print "</svg>"
  }' >"$1.tmp" && mv "$1.tmp" "$1"
}
export -f encode_one svg_one
for entry in "${encoders[@]}"; do
  read -r name extension command <<<"$entry"
  for ((i = 0; i < count; i++)); do
    printf '%s\0%s\0%s\0' "$out/$name-$(printf %03d "$i").$extension" "$command" "$out/png8-$(printf %03d "$i").png"
  done
done | xargs -0 -n 3 -P "$(nproc)" bash -c 'encode_one "$@"' _
for ((i = 0; i < count; i++)); do svg_one "$out/svg-$(printf %03d "$i").svg" "$i"; done
for name in png8:png png16:png pngpal:png gif:gif bmp:bmp webp:webp tiff:tiff avif:avif heic:heic jxl:jxl svg:svg; do
  echo "$(find "$out" -name "${name%:*}-*.${name#*:}" | wc -l) ${name%:*} files in $out"
done
