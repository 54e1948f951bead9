#!/usr/bin/env bash
# Builds the Debian package with Debian's hardening flags (fortify, stack protector, relro,
# bindnow, PIE) and prints its path. Usage: package.sh [BUILD_DIR]   (default build/package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/package}
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# The build folder's own path stays out of the binary.
prefix_map="-ffile-prefix-map=$root=."
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON \
  -DORVANE_PACKAGE=ON -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS) $prefix_map" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS) $prefix_map" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$dir" --parallel "$(nproc)" >/dev/null
rm -f "$dir"/orvane-wallpaper-changer_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/orvane-wallpaper-changer_*.deb
