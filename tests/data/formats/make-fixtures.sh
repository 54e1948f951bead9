#!/usr/bin/env bash
# Makes the pictures of today's formats the loader tests read, from Debian's own tools (webp,
# libavif-bin, libheif-examples, libjxl-tools, imagemagick). The files are kept in the repository;
# run this only to make them again. Every good picture is 64 x 48, its left half red
# (#dc1e1e) and its right half blue (#1e1edc); an animation's first frame is that picture and
# its second is green; turned.avif and mirrored.avif carry a rotation and a mirror,
# turned.webp an EXIF orientation. damaged.* are the good files cut in half; hostile.* are good files whose
# headers claim a picture far too large to decode (the data stays small).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 32x48 xc:'#dc1e1e' \( -size 32x48 xc:'#1e1edc' \) +append +repage "PNG24:$tmp/good.png"
convert -size 64x48 xc:'#1ec81e' "PNG24:$tmp/green.png"
cwebp -quiet -q 95 "$tmp/good.png" -o good.webp
img2webp -loop 0 -lossless "$tmp/good.png" -d 100 "$tmp/green.png" -o animated.webp >/dev/null
# EXIF orientation 6 (turn a quarter clockwise to be seen: red above, blue below).
printf 'Exif\0\0MM\0\052\0\0\0\010\0\001\001\022\0\003\0\0\0\001\0\006\0\0\0\0\0\0' >"$tmp/exif"
webpmux -set exif "$tmp/exif" good.webp -o turned.webp >/dev/null
convert "$tmp/good.png" -compress lzw good.tiff
avifenc --min 0 --max 8 "$tmp/good.png" good.avif >/dev/null
# Turned a quarter anticlockwise to be seen (red below, blue above), and mirrored left to right.
avifenc --min 0 --max 8 --irot 1 "$tmp/good.png" turned.avif >/dev/null
avifenc --min 0 --max 8 --imir 1 "$tmp/good.png" mirrored.avif >/dev/null
heif-enc -q 95 "$tmp/good.png" -o good.heic >/dev/null
cjxl "$tmp/good.png" good.jxl -d 0.3 >/dev/null 2>&1
convert -delay 10 "$tmp/good.png" "$tmp/green.png" -loop 0 "$tmp/animated.gif"
cjxl "$tmp/animated.gif" animated.jxl -d 0.3 >/dev/null 2>&1
cat >good.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">
  <rect x="0" y="0" width="32" height="48" fill="#dc1e1e"/>
  <rect x="32" y="0" width="32" height="48" fill="#1e1edc"/>
  <!-- An arc of a huge radius, a straight line, as drawing programs write them. -->
  <path d="M0 48a113273140 113273140 0 0 0 64 0" fill="none"/>
</svg>
SVG
for ext in webp tiff avif heic jxl svg; do
  head -c $(($(stat -c %s good.$ext) / 2)) good.$ext >damaged.$ext
done
python3 - <<'PY'
import struct

# HEIF and AVIF: every 'ispe' box's width and height (after its version and flags).
for ext, side in (('heic', 30000), ('avif', 16000)):
    b = bytearray(open('good.' + ext, 'rb').read())
    at = b.find(b'ispe')
    while at >= 0:
        b[at + 8:at + 16] = struct.pack('>II', side, side)
        at = b.find(b'ispe', at + 4)
    open('hostile.' + ext, 'wb').write(bytes(b))

PY
cwebp -quiet -lossless "$tmp/good.png" -o hostile.webp
python3 - <<'PY'
b = bytearray(open('hostile.webp', 'rb').read())
at = b.index(b'VP8L') + 8
assert b[at] == 0x2F
bits = int.from_bytes(b[at + 1:at + 5], 'little')
bits = (bits & ~((1 << 28) - 1)) | 0x3FFF | (0x3FFF << 14)
b[at + 1:at + 5] = bits.to_bytes(4, 'little')
open('hostile.webp', 'wb').write(bytes(b))

# TIFF: the first directory's ImageWidth and ImageLength, written as 40000.
import struct
t = bytearray(open('good.tiff', 'rb').read())
order = '<' if t[:2] == b'II' else '>'
ifd = struct.unpack(order + 'I', t[4:8])[0]
count = struct.unpack(order + 'H', t[ifd:ifd + 2])[0]
for i in range(count):
    e = ifd + 2 + 12 * i
    tag, kind = struct.unpack(order + 'HH', t[e:e + 4])
    if tag in (256, 257):
        value = struct.pack(order + 'H', 40000) + b'\0\0' if kind == 3 else struct.pack(order + 'I', 40000)
        t[e + 8:e + 12] = value
open('hostile.tiff', 'wb').write(bytes(t))

# JPEG XL: a bare codestream whose size header claims 20000 x 20000, with default metadata.
bits = []
def put(value, n):
    bits.extend((value >> i) & 1 for i in range(n))
put(0, 1)          # not small
put(2, 2); put(19999, 18)  # height: Bits(18) + 1
put(0, 3)          # no aspect ratio: the width follows
put(2, 2); put(19999, 18)  # width
put(1, 1)          # image metadata all default
bits.extend([0] * (-len(bits) % 8))
body = bytes(sum(bits[i + k] << k for k in range(8)) for i in range(0, len(bits), 8))
open('hostile.jxl', 'wb').write(b'\xff\x0a' + body + b'\0' * 16)
PY
cat >hostile.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="5000000" height="5000000" viewBox="0 0 64 48">
  <rect x="0" y="0" width="64" height="48" fill="#dc1e1e"/>
</svg>
SVG
