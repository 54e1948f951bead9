#!/usr/bin/env bash
# The real Windows program under Wine, as a user runs it from a folder of its own, every name in
# another script (a Cyrillic program folder and list, CJK and emoji in the pictures' names and in
# the wallpaper's folder): --help prints; started as Explorer starts it, no console opens and its
# window shows with the caption; a named list beside it opens from the File menu, Play writes the
# bitmap (the picture fitted onto the screen) and the system reports it as the wallpaper, Alt+F4
# hides the window to the notification area and a click on the icon brings it back; a second
# start shows the window and ends, --next shows the next picture; Exit writes the settings file
# and the list, in Windows form, beside the executable.
# Runs in the environment scripts/test-windows.sh makes: its prefix, its X display (no window
# manager, so Wine's own tray window holds the icons) and Wine's desktop already up.
# Usage: program_e2e.sh PROGRAM PROBE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1
probe=$2

top=$(mktemp -d "$(dirname "$program")/e2e.XXXXXX")
work="$top/Загрузки"
wallpapers="$work/壁紙 🌄"
exe="$work/OrvaneWallpaperChanger.exe"
pid=
source "$here/lib/program.sh"
cleanup() {
  kill $(program_pids) 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$top"
}
trap cleanup EXIT
mkdir -p "$wallpapers"
# The program writes beside itself as the user Wine runs as.
chmod 755 "$top" "$work" "$wallpapers"

cp "$program" "$exe"
# Left half red, right half blue, twice as wide as high; then a green one.
halves="$work/半分 🎨.png"
green="$work/Зелёный 緑.png"
convert -size 32x32 xc:'#FF0000' xc:'#0000FF' +append "$halves" || fail "no picture"
convert -size 32x32 xc:'#00FF00' "$green" || fail "no picture"
printf '%s\r\n' "$(windows_path "$halves")" "$(windows_path "$green")" >"$work/Половинки.lst"
# The wallpaper goes to a folder of its own.
printf '[Main]\r\nTempSaveDir=%s\r\n' "$(windows_path "$wallpapers")" >"$work/OrvaneWallpaperChanger.ini"
[ -n "${ORVANE_WINE_USER:-}" ] && chown -R "$ORVANE_WINE_USER" "$work"
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')

"$wine_run" "$exe" --help >"$work/help" 2>&1 || fail "--help exited with $?"
grep -q -- '--previous' "$work/help" || fail "--help printed: $(cat "$work/help")"
echo "ok: --help prints its text"

# Explorer starts a program through the shell, which gives a console program a console window
# of its own (titled with the program's path).
"$wine_run" start /wait /unix "$exe" >"$work/log" 2>&1 &
pid=$!

wait_until 60 main_window || fail "the main window did not appear"
main=$(main_window)
wait_until 10 titled "Orvane Wallpaper Changer  -  [Untitled: Stopped]" || fail "the caption is $(caption)"
echo "ok: the window shows with its caption"
console=$(xdotool search --name 'OrvaneWallpaperChanger\.exe' 2>/dev/null)
[ -z "$console" ] || fail "a console window opened: $(xdotool getwindowname "$console")"
echo "ok: no console window"

open_first_named_list Половинки
echo "ok: the named list opens from the File menu"

# Control, Play (its first command).
wait_until 10 no_popups || fail "the menus did not close"
focus || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
xdotool key Return
wait_until 20 titled "[Половинки: Running]" || fail "Play did not start: $(caption)"
bitmap_written() { bitmap=$(find "$wallpapers" -maxdepth 1 -iname '*.bmp' | head -n1) && [ -n "$bitmap" ] && [ -s "$bitmap" ]; }
wait_until 20 bitmap_written || fail "no bitmap in $wallpapers: $(ls "$work")"
# With the default settings the picture fills the screen: red on the left, blue on the right,
# from the top row to the bottom one.
pixels() {
  convert "$bitmap" -alpha off -depth 8 -format "%w %h %[hex:p{$((screen_width / 4)),1}] \
%[hex:p{$((screen_width / 4)),$((screen_height - 2))}] %[hex:p{$((screen_width * 3 / 4)),1}] \
%[hex:p{$((screen_width * 3 / 4)),$((screen_height - 2))}]" info:
}
read -r width height left_top left_bottom right_top right_bottom < <(pixels)
[ "$width x $height" = "$screen_width x $screen_height" ] || fail "the bitmap is $width x $height"
[ "$left_top $left_bottom $right_top $right_bottom" = "FF0000 FF0000 0000FF 0000FF" ] ||
  fail "the bitmap's halves are $left_top $left_bottom, $right_top $right_bottom"
names_bitmap() { # REPORTED
  [ "$1" = "$(windows_path "$bitmap")" ] || [ "$("$wine_run" winepath -u "$1" 2>/dev/null)" = "$bitmap" ]
}
reported=$("$wine_run" "$probe" | tr -d '\r')
names_bitmap "$reported" || fail "the system reports the wallpaper as \"$reported\", not $bitmap"
reported=$("$wine_run" "$probe" profile | tr -d '\r')
names_bitmap "$reported" || fail "the profile keeps the wallpaper \"$reported\", not $bitmap"
echo "ok: Play writes the fitted bitmap, the system reads it back as the wallpaper and the profile keeps it"

# Alt+F4 hides the window to the notification area.
focus || fail "the main window did not take the focus"
xdotool key alt+F4
wait_until 10 hidden || fail "Alt+F4 did not hide the window"
[ -n "$(program_pids)" ] || fail "Alt+F4 ended the program"
tray() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1; }
wait_until 20 tray || fail "no notification area with the icon"
eval "$(xdotool getwindowgeometry --shell "$(tray)")"
# The middle of the first icon's place in Wine's tray window.
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
wait_until 10 main_window || fail "a click on the icon did not bring the window back"
echo "ok: Alt+F4 hides the window to the tray and a click on the icon brings it back"

# Hidden again, a second start shows the window of the running program and ends.
main=$(main_window)
focus || fail "the main window did not take the focus"
xdotool key alt+F4
wait_until 10 hidden || fail "Alt+F4 did not hide the window"
first=$(program_pids)
"$wine_run" "$exe" >>"$work/log" 2>&1 || fail "the second start exited with $?"
wait_until 10 main_window || fail "a second start did not show the window"
[ "$(program_pids)" = "$first" ] || fail "a second copy runs: $(program_pids), first $first"
echo "ok: a second start shows the running program's window and ends"

# The list's second picture, green from edge to edge.
centre() { convert "$bitmap" -alpha off -depth 8 -format "%[hex:p{$((screen_width / 2)),$((screen_height / 2))}]" info:; }
centre_is() { [ "$(centre)" = "$1" ]; }
"$wine_run" "$exe" --next >>"$work/log" 2>&1 || fail "--next exited with $?"
wait_until 20 centre_is 00FF00 || fail "--next left the bitmap at $(centre)"
echo "ok: --next shows the next picture"

exit_program
wait "$pid"
pid=
ini="$work/OrvaneWallpaperChanger.ini"
[ -f "$ini" ] || fail "no settings file beside the program: $(ls "$work")"
keys=$(tr -d '\r' <"$ini" | sed -n 's/^\([A-Za-z]*\)=.*/\1/p' | sort | tr '\n' ' ')
expected="BGColor ChangeOldFashioned Height Interval Left StretchProportionally TempSaveDir TempSaveName Top Width "
[ "$keys" = "$expected" ] || fail "the settings file holds the keys $keys: $(cat "$ini")"
echo "ok: Exit writes the settings file with its ten keys"
state="$work/OrvaneWallpaperChanger.state"
for name in "$halves" "$green" "$work/Половинки.lst"; do
  grep -qF "$(windows_path "$name")" "$state" || fail "the state file does not name $(windows_path "$name"): $(cat "$state")"
done
echo "ok: Exit keeps the list and its pictures under their Windows names"

# At 150% the bitmap still has the screen's size in physical pixels: a rounded scaled size
# times the ratio would make 1024 rows 1025.
display_scale() { "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
display_scale 144 || fail "the display scale cannot be set"
"$wine_run" start /wait /unix "$exe" >>"$work/log" 2>&1 &
pid=$!
wait_until 60 main_window || fail "the main window did not appear at 150%"
rm -f "$bitmap"
"$wine_run" "$exe" --next >>"$work/log" 2>&1 || fail "--next exited with $?"
wait_until 20 bitmap_written || fail "no bitmap at 150% in $wallpapers"
read -r width height _ < <(pixels)
[ "$width x $height" = "$screen_width x $screen_height" ] || fail "at 150% the bitmap is $width x $height"
exit_program
wait "$pid"
pid=
display_scale 96
echo "ok: at 150% the bitmap has the screen's physical size"
echo "PASS"
