#!/usr/bin/env bash
# The real Windows program under Wine, as a user runs it from a folder of its own: its window
# shows with the caption, a named list beside it opens from the File menu, Play writes the
# bitmap (the picture fitted onto the screen) and the system reports it as the wallpaper, Alt+F4
# hides the window to the notification area and a click on the icon brings it back, and Exit
# writes the settings file beside the executable.
# Runs in the environment scripts/test-windows.sh makes: its prefix, its X display (no window
# manager, so Wine's own tray window holds the icons) and Wine's desktop already up.
# Usage: program_e2e.sh PROGRAM PROBE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine_run="$here/../../scripts/wine-as-user.sh"
program=$1
probe=$2

work=$(mktemp -d "$(dirname "$program")/e2e.XXXXXX")
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The program writes beside itself as the user Wine runs as.
chmod 755 "$work"
[ -n "${ORVANE_WINE_USER:-}" ] && chown "$ORVANE_WINE_USER" "$work"

fail() {
  echo "FAIL: $*" >&2
  cat "$work/log" >&2 2>/dev/null
  exit 1
}

wait_until() { # seconds, command...
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@" >/dev/null 2>&1; do
    (($(date +%s%N) < deadline)) || return 1
    sleep 0.05
  done
}

windows_path() { echo "Z:${1//\//\\}"; }

cp "$program" "$work/OrvaneWallpaperChanger.exe"
# Left half red, right half blue, twice as wide as high.
convert -size 32x32 xc:'#FF0000' xc:'#0000FF' +append "$work/halves.png" || fail "no picture"
printf '%s\r\n' "$(windows_path "$work/halves.png")" >"$work/Halves.lst"
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')

"$wine_run" "$work/OrvaneWallpaperChanger.exe" >"$work/log" 2>&1 &
pid=$!

# The program's shown X windows: its main window first, then its menus.
shown() { xdotool search --onlyvisible --classname '^orvanewallpaperchanger\.exe$' 2>/dev/null; }
main_window() { xdotool search --onlyvisible --name '^Orvane Wallpaper Changer' 2>/dev/null | head -n1; }
caption() { xdotool getwindowname "$main" 2>/dev/null; }
titled() { caption | grep -qF -- "$1"; }
popups() { (($(shown | wc -l) >= $1 + 1)); }
no_popups() { (($(shown | wc -l) <= 1)); }
focus() { # Without a window manager the X input focus is set directly; Wine activates the window.
  xdotool windowfocus "$main" 2>/dev/null
  wait_until 10 sh -c "[ \"\$(xdotool getwindowfocus)\" = $main ]"
}

wait_until 60 main_window || fail "the main window did not appear"
main=$(main_window)
wait_until 10 titled "Orvane Wallpaper Changer  -  [Untitled: Stopped]" || fail "the caption is $(caption)"
echo "ok: the window shows with its caption"

focus || fail "the main window did not take the focus"
# File, then Open (after New), then its first named list (after From file...).
xdotool key alt+f
wait_until 10 popups 1 || fail "the File menu did not open"
xdotool key Down Right
wait_until 10 popups 2 || fail "the Open submenu did not open"
xdotool key Down Return
wait_until 20 titled "[Halves: Stopped]" || fail "File > Open did not open Halves: $(caption)"
echo "ok: the named list opens from the File menu"

# Control, Play (its first command).
wait_until 10 no_popups || fail "the menus did not close"
focus || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
xdotool key Return
wait_until 20 titled "[Halves: Running]" || fail "Play did not start: $(caption)"
bitmap_written() { bitmap=$(find "$work" -maxdepth 1 -iname '*.bmp' | head -n1) && [ -n "$bitmap" ] && [ -s "$bitmap" ]; }
wait_until 20 bitmap_written || fail "no bitmap beside the program"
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
reported=$("$wine_run" "$probe" | tr -d '\r')
[ "$reported" = "$(windows_path "$bitmap")" ] || [ "$("$wine_run" winepath -u "$reported" 2>/dev/null)" = "$bitmap" ] ||
  fail "the system reports the wallpaper as \"$reported\", not $bitmap"
echo "ok: Play writes the fitted bitmap and the system reads it back as the wallpaper"

# Alt+F4 hides the window to the notification area.
focus || fail "the main window did not take the focus"
xdotool key alt+F4
hidden() { ! xdotool search --onlyvisible --name '^Orvane Wallpaper Changer' >/dev/null 2>&1; }
wait_until 10 hidden || fail "Alt+F4 did not hide the window"
kill -0 "$pid" 2>/dev/null || fail "Alt+F4 ended the program"
tray() { xdotool search --onlyvisible --name '^Wine System Tray$' 2>/dev/null | head -n1; }
wait_until 20 tray || fail "no notification area with the icon"
eval "$(xdotool getwindowgeometry --shell "$(tray)")"
# The middle of the first icon's place in Wine's tray window.
xdotool mousemove $((X + 10)) $((Y + 10)) click 1
wait_until 10 main_window || fail "a click on the icon did not bring the window back"
echo "ok: Alt+F4 hides the window to the tray and a click on the icon brings it back"

main=$(main_window)
focus || fail "the main window did not take the focus"
xdotool key ctrl+q
wait_until 20 sh -c "! kill -0 $pid" || fail "Exit did not end the program"
wait "$pid"
pid=
ini="$work/OrvaneWallpaperChanger.ini"
[ -f "$ini" ] || fail "no settings file beside the program: $(ls "$work")"
keys=$(tr -d '\r' <"$ini" | sed -n 's/^\([A-Za-z]*\)=.*/\1/p' | sort | tr '\n' ' ')
expected="BGColor ChangeOldFashioned Height Interval Left StretchProportionally TempSaveDir TempSaveName Top Width "
[ "$keys" = "$expected" ] || fail "the settings file holds the keys $keys: $(cat "$ini")"
echo "ok: Exit writes the settings file with its ten keys"
echo "PASS"
