#!/usr/bin/env bash
# Removes what scripts/install.sh installed for the current user. The settings file, the named
# lists and the temporary wallpaper in the program folder stay unless --purge is given.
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

if ((purge)); then
  # Only the program's own kinds of file: anything else the user put there stays.
  rm -f -- "$program_dir/OrvaneWallpaperChanger.ini" "$program_dir"/*.lst \
    "$program_dir/OvWallpaperChanger_Tmp_Wallpaper.bmp" "$program_dir/OrvaneWallpaperChanger.state" \
    "$program_dir/OrvaneWallpaperChanger.thumbnails"
  # Ours even when an install over a kept folder did not create it; the folders above it, where
  # an earlier uninstall kept them for the user's files and they are empty now, go too.
  for dir in "$HOME/.local" "$(dirname "$program_dir")" "$program_dir"; do
    [[ "$program_dir" == "$dir"* ]] && dirs+=("$dir")
  done
fi

# The entry that starts the installed program with the desktop session (the program writes it).
config_home=${XDG_CONFIG_HOME:-}
[[ "$config_home" == /* ]] || config_home=$HOME/.config
for entry in "$config_home"/autostart/*.desktop; do
  [ -f "$entry" ] && grep -qxF "Exec=\"$program_dir/OrvaneWallpaperChanger\" --autostart" "$entry" && rm -f -- "$entry"
done

# The folders the install created, deepest first, where they are empty now.
for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
  rmdir -- "${dirs[i]}" 2>/dev/null || true
done

if [ -d "$program_dir" ]; then
  echo "Uninstalled; your settings and lists stay in $program_dir (uninstall.sh --purge removes them)"
else
  echo "Uninstalled"
fi
