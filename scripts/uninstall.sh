#!/usr/bin/env bash
# Removes what scripts/install.sh installed for the current user. The settings file, the named
# lists, the state and the wallpaper bitmaps stay unless --purge is given, which removes every
# file the program wrote: beside it, in the folder its settings chose for the bitmaps, and in
# the user's XDG folders.
# Usage: uninstall.sh [--purge]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
purge=0
case "${1:-}" in
  "") ;;
  --purge) purge=1 ;;
  *) echo "usage: $0 [--purge]" >&2; exit 2 ;;
esac
. "$root/scripts/install-paths.sh"
declare -a dirs=()
if [ -f "$manifest" ]; then
  while IFS=' ' read -r kind path; do
    case "$kind" in
      f) rm -f -- "$path" ;;
      l) [ -L "$path" ] && rm -f -- "$path" ;;
      d) dirs+=("$path") ;;
    esac
  done <"$manifest"
  rm -f -- "$manifest"
elif ! ((purge)) || [ ! -d "$program_dir" ]; then
  echo "uninstall: not installed for this user (no $manifest)" >&2
  exit 1
fi

declare -a removed=()
remove_files() {
  local path
  for path; do
    if [ -f "$path" ] || [ -L "$path" ]; then
      rm -f -- "$path" && removed+=("$path")
    fi
  done
}
config_home=${XDG_CONFIG_HOME:-}
[[ "$config_home" == /* ]] || config_home=$HOME/.config
if ((purge)); then
  # Only the program's own kinds of file: anything else the user put there stays.
  ini=$program_dir/OrvaneWallpaperChanger.ini
  # The wallpaper bitmaps, one per monitor too, in the folder the settings chose.
  ini_value() { sed -n "s/^$1=//p" "$ini" 2>/dev/null | tr -d '\r' | head -n1; }
  bitmap_dir=$(ini_value TempSaveDir)
  bitmap_name=$(ini_value TempSaveName)
  [ -n "$bitmap_dir" ] || bitmap_dir=$program_dir
  [ -n "$bitmap_name" ] || bitmap_name=OvWallpaperChanger_Tmp_Wallpaper.bmp
  if [[ "$bitmap_name" == *.* ]]; then
    monitor_files=("${bitmap_dir%/}/${bitmap_name%.*}.monitor-"*".${bitmap_name##*.}")
  else
    monitor_files=("${bitmap_dir%/}/$bitmap_name.monitor-"*)
  fi
  remove_files "${bitmap_dir%/}/$bitmap_name" "${monitor_files[@]}"
  remove_files "$ini" "$program_dir"/*.lst "$program_dir/OrvaneWallpaperChanger.state" \
    "$program_dir/OrvaneWallpaperChanger.thumbnails"
  # Ours even when an install over a kept folder did not create it; the folders above it, where
  # an earlier uninstall kept them for the user's files and they are empty now, go too.
  for dir in "$HOME/.local" "$(dirname "$program_dir")" "$program_dir"; do
    [[ "$program_dir" == "$dir"* ]] && dirs+=("$dir")
  done
  # What a copy of the program kept in the user's folders, where its own folder was not
  # writable.
  state_home=${XDG_STATE_HOME:-}
  [[ "$state_home" == /* ]] || state_home=$HOME/.local/state
  cache_home=${XDG_CACHE_HOME:-}
  [[ "$cache_home" == /* ]] || cache_home=$HOME/.cache
  for dir in "$config_home" "$state_home" "$cache_home"; do
    dir=$dir/orvane-wallpaper-changer
    [ -d "$dir" ] || continue
    remove_files "$dir"/*.ini "$dir"/*.lst "$dir"/*.state "$dir"/*.thumbnails "$dir"/*.bmp
    rmdir -- "$dir" 2>/dev/null || true
  done
fi

# The entry that starts the installed program with the desktop session (the program writes it).
for entry in "$config_home"/autostart/*.desktop; do
  [ -f "$entry" ] && grep -qxF "Exec=\"$program_dir/OrvaneWallpaperChanger\" --autostart" "$entry" && rm -f -- "$entry"
done

# The folders the install created, deepest first, where they are empty now.
for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
  rmdir -- "${dirs[i]}" 2>/dev/null || true
done

if ((purge)); then
  echo "Uninstalled; removed the ${#removed[@]} files the program wrote (settings, lists, state, thumbnails, wallpaper bitmaps)"
  ((${#removed[@]} == 0)) || printf '  %s\n' "${removed[@]}"
  [ ! -d "$program_dir" ] || echo "Files of your own stay in $program_dir"
elif [ -d "$program_dir" ]; then
  echo "Uninstalled; your settings and lists stay in $program_dir (uninstall.sh --purge removes them)"
else
  echo "Uninstalled"
fi
