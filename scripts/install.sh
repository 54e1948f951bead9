#!/usr/bin/env bash
# Installs the built program for the current user, with its desktop entry, icons and AppStream
# metainfo. The program keeps its settings, named lists and temporary wallpaper beside its
# executable, so it lives in a folder of the user's own; installing again keeps those files.
# Usage: install.sh [--build-dir DIR]   (default build/release, built first when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
while (($#)); do
  case "$1" in
    --build-dir) build=$(cd "${2:?--build-dir needs a folder}" && pwd); shift 2 ;;
    *) echo "usage: $0 [--build-dir DIR]" >&2; exit 2 ;;
  esac
done
fail() { echo "install: $*" >&2; exit 1; }

[[ "${HOME:-}" == /* ]] || fail "HOME is not set to an absolute path"
exe_name=OrvaneWallpaperChanger
if [ ! -x "$build/app/$exe_name" ] || [ ! -x "$build/app/orvane-decoder" ] || [ ! -f "$build/app/orvane-codecs.so" ] || [ ! -x "$build/app/orvane-background" ]; then
  [ "$build" = "$root/build/release" ] || fail "no built program in $build/app"
  "$root/scripts/build.sh" release
fi
[ -f "$build/desktop/app-id" ] || fail "$build was configured without the desktop files; run scripts/build.sh release"
command -v rsvg-convert >/dev/null || fail "rsvg-convert is missing (package librsvg2-bin; scripts/setup.sh installs it)"
app_id=$(<"$build/desktop/app-id")
icon_svg=$root/resources/icons/orvane.svg

. "$root/scripts/install-paths.sh"
case "$program_dir" in
  *[\"\`\$\\%]* | *$'\n'*) fail "cannot install into $program_dir: its path has a character a desktop entry cannot carry" ;;
esac
program=$program_dir/$exe_name
# The decoder workers' executable, beside the program where it looks for it.
decoder=$program_dir/orvane-decoder
# The codecs' module, which the decoder opens from its own folder.
codecs=$program_dir/orvane-codecs.so
# The background process's, for Wayland compositors with the layer shell.
background=$program_dir/orvane-background

# What an earlier install put here: its files are replaced, the folders it created stay its own.
declare -a files=() dirs=()
declare -A owned=()
if [ -f "$manifest" ]; then
  while IFS=' ' read -r kind path; do
    case "$kind" in
      d) dirs+=("$path") ;;
      f | l) owned[$path]=1 ;;
    esac
  done <"$manifest"
fi

ensure_dir() {
  [ -d "$1" ] && return 0
  ensure_dir "$(dirname "$1")"
  mkdir -- "$1"
  dirs+=("$1")
}
# Refuses to replace a file the user made; every write goes through a temporary name and a rename.
check_free() {
  if [ -e "$1" ] || [ -L "$1" ]; then
    [ -n "${owned[$1]:-}" ] || fail "$1 exists and was not installed by this program; move it away first"
  fi
}
put() { # mode source destination
  check_free "$3"
  ensure_dir "$(dirname "$3")"
  cp -- "$2" "$3.installing"
  chmod "$1" "$3.installing"
  mv -f -- "$3.installing" "$3"
  files+=("f $3")
}
put_link() { # target link
  check_free "$2"
  ensure_dir "$(dirname "$2")"
  ln -sfn -- "$1" "$2.installing"
  mv -fT -- "$2.installing" "$2"
  files+=("l $2")
}

sizes=(16 22 24 32 48 64 128 256)
desktop_file=$data_home/applications/$app_id.desktop
metainfo_file=$data_home/metainfo/$app_id.metainfo.xml
icon_file() { echo "$data_home/icons/hicolor/$1/apps/$app_id.$2"; }
# Nothing is written before every place is known to be free.
for path in "$program" "$decoder" "$codecs" "$background" "$launcher" "$desktop_file" "$metainfo_file" "$(icon_file scalable svg)"; do check_free "$path"; done
for size in "${sizes[@]}"; do check_free "$(icon_file "${size}x$size" png)"; done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

put 755 "$build/app/$exe_name" "$program"
put 755 "$build/app/orvane-decoder" "$decoder"
put 644 "$build/app/orvane-codecs.so" "$codecs"
put 755 "$build/app/orvane-background" "$background"
put_link "$program" "$launcher"

template=$(<"$build/desktop/app.desktop.in")
template=${template//@PROGRAM@/"$program"}
printf '%s\n' "${template//@EXEC@/"\"$program\""}" >"$work/app.desktop"
put 644 "$work/app.desktop" "$desktop_file"
put 644 "$build/desktop/app.metainfo.xml" "$metainfo_file"

for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" -o "$work/icon-$size.png" "$icon_svg"
  put 644 "$work/icon-$size.png" "$(icon_file "${size}x$size" png)"
done
put 644 "$icon_svg" "$(icon_file scalable svg)"

# Files of an earlier install that this one no longer has.
declare -A now=()
for entry in "${files[@]}"; do now[${entry#? }]=1; done
for path in "${!owned[@]}"; do
  [ -n "${now[$path]:-}" ] || rm -f -- "$path"
done

{
  for dir in "${dirs[@]}"; do printf 'd %s\n' "$dir"; done
  printf '%s\n' "${files[@]}"
} >"$manifest.installing"
mv -f -- "$manifest.installing" "$manifest"

echo "Installed $program"
echo "Start it from the application menu or with: $(basename "$launcher")"
case ":$PATH:" in
  *":$(dirname "$launcher"):"*) ;;
  *) echo "Note: $(dirname "$launcher") is not on your PATH yet (it is after the next login on most systems)." ;;
esac
