#!/usr/bin/env bash
# Builds the toolkit for the Windows build: a static qtbase and the one libjpeg that both it and
# the program link (two copies would disagree on libjpeg's `boolean` and every direct JPEG decode
# would fail), cross-compiled with MinGW-w64 from the Debian package archive's sources at the
# versions installed here. The result is kept outside the repository, in
#   ${XDG_CACHE_HOME:-$HOME/.cache}/orvane/windows-qt-<key>
# where the key covers this script, the toolchain file and every package version it builds from
# or with, so a later run reuses it and any change builds a new one. Built into a temporary
# folder and renamed into place under a lock: a concurrent run waits and then reuses it.
# Prints the folder's path as the last line of its output; progress goes to stderr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"

version() { dpkg-query -W -f '${Version}' "$1"; }
source_version() { dpkg-query -W -f '${source:Version}' "$1"; }
qt_version=$(version qt6-base-dev)                 # host tools, and the sources of the same release
jpeg_version=$(source_version libjpeg62-turbo-dev) # libjpeg-turbo
wine_version=$(source_version libwine)             # Wine's tablet headers, see below
mingw_version=$(version g++-mingw-w64-x86-64-posix)
key=$( {
  sha256sum "$0" "$toolchain" | cut -d' ' -f1
  echo "$qt_version $jpeg_version $wine_version $mingw_version"
} | sha256sum | cut -c1-16)

cache="${XDG_CACHE_HOME:-$HOME/.cache}/orvane"
dest="$cache/windows-qt-$key"
mkdir -p "$cache"
exec 9>"$cache/windows-qt.lock"
flock 9
if [ -f "$dest/.complete" ]; then
  echo "windows toolkit: cached in $dest" >&2
  echo "$dest"
  exit 0
fi

started=$SECONDS
echo "windows toolkit: building qtbase $qt_version and libjpeg-turbo $jpeg_version into $dest" >&2
tmp=$(mktemp -d "$cache/windows-qt-$key.tmp.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
jobs=$(nproc)

# A private APT configuration with source entries for the system's own Debian suites, so the
# system's sources stay as they are.
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt_dir="$tmp/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas: keep those naming this release's suites, as source entries.
  awk -v rel="$codename" '
    function flush() {
      if (keep && stanza != "") print stanza "\n"
      stanza = ""; keep = 0; deb = 0
    }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) deb = 1; $0 = "Types: deb-src" }
    /^Suites:/ {
      for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) keep = deb
    }
    /^Enabled:[[:space:]]*no/ { keep = 0; deb = 0 }
    { stanza = stanza $0 "\n" }
    END { flush() }' "$f" >"$apt_dir/parts/$(basename "$f")"
done
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  awk -v rel="$codename" '$1 == "deb" {
      for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) break
      s = $(i + 1)
      if (s == rel || index(s, rel "-") == 1) { $1 = "deb-src"; print }
    }' "$f" >>"$apt_dir/sources.list"
done
cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
apt-get -o DPkg::Lock::Timeout=900 update -qq >&2
mkdir -p "$tmp/src"
(
  cd "$tmp/src"
  apt-get source -qq "qt6-base=$qt_version" "libjpeg-turbo=$jpeg_version" >&2
  # Debian's qtbase leaves out the tablet API headers; Wine's serve the same declarations. A
  # binary package, fetched through the system's own configuration and only unpacked.
  env -u APT_CONFIG apt-get download -qq "libwine-dev=$wine_version" >&2
  dpkg-deb -x libwine-dev_*.deb wine
)
unset APT_CONFIG
qt_src=$(find "$tmp/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
jpeg_src=$(find "$tmp/src" -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
wine_include=$(find "$tmp/src/wine" -type f -name wintab.h -printf '%h\n' | head -n1)
[ -n "$qt_src" ] && [ -n "$jpeg_src" ] && [ -n "$wine_include" ] || {
  echo "windows toolkit: the sources did not unpack as expected" >&2
  exit 1
}

# The tablet headers where the Windows platform plugin looks for them. Wine's are written for
# its own build: the names Qt uses from the original headers are defined around them.
wintab="$qt_src/src/3rdparty/wintab"
mkdir -p "$wintab"
cp "$wine_include/pktdef.h" "$wintab/"
{
  cat <<'EOF'
#ifndef API
#define API WINAPI
#endif
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(name) name##W
#else
#define WINELIB_NAME_AW(name) name##A
#endif
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
EOF
  cat "$wine_include/wintab.h"
} >"$wintab/wintab.h"
cp "$toolchain" "$tmp/toolchain.cmake"
toolchain="$tmp/toolchain.cmake"

echo "windows toolkit: libjpeg-turbo" >&2
cmake -S "$jpeg_src" -B "$tmp/build-jpeg" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DENABLE_SHARED=OFF \
  -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DREQUIRE_SIMD=ON >&2
cmake --build "$tmp/build-jpeg" --parallel "$jobs" >&2
cmake --install "$tmp/build-jpeg" >&2

echo "windows toolkit: qtbase" >&2
mkdir -p "$tmp/build-qt"
(
  cd "$tmp/build-qt"
  "$qt_src/configure" -prefix "$prefix" -xplatform win32-g++ -qt-host-path /usr \
    -release -static -nomake examples -nomake tests \
    -system-libjpeg -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -no-opengl -no-dbus \
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" >&2
  cmake --build . --parallel "$jobs" >&2
  cmake --install . >&2
)

touch "$prefix/.complete"
mv "$prefix" "$dest"
echo "windows toolkit: built in $((SECONDS - started)) s" >&2
echo "$dest"
