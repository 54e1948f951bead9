#!/usr/bin/env bash
# The program in a folder the user cannot write, as under Program Files: it keeps its settings,
# list and place in %APPDATA%\Orvane Wallpaper Changer and its wallpaper in %LOCALAPPDATA%\Orvane
# Wallpaper Changer; the list, the place, playing and the settings survive Exit and a new start,
# and nothing is written beside the program.
# Usage: read_only_folder_e2e.sh PROGRAM PROBE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
probe=$2
work=$(mktemp -d "$(dirname "$program")/read-only.XXXXXX")
source "$here/lib/program.sh"
folder="$work/Program Files/Orvane Wallpaper Changer"
exe="$folder/OrvaneWallpaperChanger.exe"
pid=
cleanup() {
  kill $(program_pids) 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work" "${roaming:-/nonexistent}" "${local:-/nonexistent}"
}
trap cleanup EXIT
# Wine shows a file's Unix permissions as Windows rights; root writes through them all.
if [ "$(id -u)" = 0 ] && [ -z "${ORVANE_WINE_USER:-}" ]; then
  echo "SKIP: Wine runs as root, for whom no folder is read-only"
  exit 77
fi
mkdir -p "$folder"
cp "$program" "$exe"
chmod 755 "$work"
[ -n "${ORVANE_WINE_USER:-}" ] && chown "$ORVANE_WINE_USER" "$work"
chmod 555 "$folder"

roaming="$(unix_folder APPDATA)/Orvane Wallpaper Changer"
local="$(unix_folder LOCALAPPDATA)/Orvane Wallpaper Changer"
[ "$roaming" != "/Orvane Wallpaper Changer" ] && [ "$local" != "/Orvane Wallpaper Changer" ] ||
  fail "no profile folders"
rm -rf "$roaming" "$local"

convert -size 32x32 xc:'#FF0000' "$work/red.png" && convert -size 32x32 xc:'#00FF00' "$work/green.png" ||
  fail "no pictures"
start() {
  "$wine_run" "$exe" >>"$work/log" 2>&1 &
  pid=$!
  wait_until 60 main_window || fail "the main window did not appear"
  main=$(main_window)
}
# A named list where the program keeps them here, in the user's folder.
mkdir -p "$roaming"
printf '%s\r\n' "$(windows_path "$work/red.png")" "$(windows_path "$work/green.png")" >"$roaming/Colours.lst"
[ -n "${ORVANE_WINE_USER:-}" ] && chown -R "$ORVANE_WINE_USER" "$roaming"
start
echo "ok: the program starts from a folder it cannot write"
open_first_named_list Colours
# Play shows the first picture, --next the second; the list stays playing.
"$wine_run" "$exe" --play >>"$work/log" 2>&1 || fail "--play exited with $?"
wait_until 20 titled "[Colours: Running]" || fail "--play did not start: $(caption)"
bitmap_written() { bitmap=$(find "$local" -maxdepth 1 -iname '*.bmp' | head -n1) && [ -s "$bitmap" ]; }
wait_until 20 bitmap_written || fail "no bitmap in $local: $(ls -A "$local" 2>&1)"
reported=$("$wine_run" "$probe" | tr -d '\r')
[ "$("$wine_run" winepath -u "$reported" 2>/dev/null)" = "$bitmap" ] || fail "the wallpaper is \"$reported\", not $bitmap"
"$wine_run" "$exe" --next >>"$work/log" 2>&1 || fail "--next exited with $?"
centre_is() { [ "$(convert "$bitmap" -alpha off -depth 8 -format '%[hex:p{8,8}]' info:)" = "$1" ]; }
wait_until 20 centre_is 00FF00 || fail "--next did not show the second picture"
echo "ok: it plays, the wallpaper in the user's local folder"
exit_program
wait "$pid"
pid=

ini="$roaming/OrvaneWallpaperChanger.ini"
[ -f "$ini" ] && [ -f "$roaming/OrvaneWallpaperChanger.state" ] ||
  fail "no settings or state in $roaming: $(ls -A "$roaming")"
[ "$(ls -A "$folder")" = OrvaneWallpaperChanger.exe ] || fail "written beside the program: $(ls -A "$folder")"
# A setting of the user's own, to be read at the next start and written back at its Exit.
sed -i 's/^Interval=.*/Interval=45000\r/' "$ini"
grep -q '^Interval=45000' "$ini" || fail "no Interval in $(cat "$ini")"
echo "ok: Exit keeps the settings and the place in the user's folder"

start
wait_until 20 titled "[Colours: Running]" || fail "the new start is not playing Colours: $(caption)"
exit_program
wait "$pid"
pid=
grep -q '^Interval=45000' "$ini" || fail "the setting did not survive: $(cat "$ini")"
grep -q '^current 1$' "$roaming/OrvaneWallpaperChanger.state" ||
  fail "the place did not survive: $(cat "$roaming/OrvaneWallpaperChanger.state")"
echo "ok: the next start goes on with the list, its place, playing and the settings"
echo "PASS"
