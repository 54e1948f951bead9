#!/usr/bin/env bash
# Playback on a real X server: the real program opens a named list of three pictures and Play,
# Pause and Stop walk it; after each command the root window shows the expected picture.
# The change interval stays at its default of minutes, so every change here is one that a
# command makes at once.
# Usage: playback.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
colours=(FF0000 00C000 0000FF)
: >"$work/Walk.lst"
for c in "${colours[@]}"; do
  convert -size 64x48 "xc:#$c" "$work/$c.png" || fail "no picture"
  printf '%s\r\n' "$work/$c.png" >>"$work/Walk.lst"
done
session_start --no-tray || fail "no virtual desktop"
read -r width height < <(screen_size)

no_popups() { ! popups 1; }
# Two corners of the root window, away from the program's window, as RRGGBB RRGGBB.
corners() {
  import -window root -depth 8 "$work/root.ppm" &&
    convert "$work/root.ppm" -format "%[hex:p{4,4}] %[hex:p{$((width - 5)),$((height - 5))}]" info:
}
shows() { [ "$(corners)" = "$1 $1" ]; }
# Control menu command: 0 Play, 1 Pause, 2 Stop.
control() {
  local keys=()
  for ((i = 0; i < $1; i++)); do keys+=(Down); done
  focus_window "$main" || fail "the main window did not take the focus"
  xdotool key alt+c
  wait_until 10 popups 1 || fail "the Control menu did not open"
  xdotool key "${keys[@]}" Return
  wait_until 10 no_popups || fail "the Control menu did not close"
}
expect() { # COLOUR STATE WHAT
  wait_until 10 shows "$1" || fail "$3: the root window shows $(corners), not $1"
  wait_until 10 titled "[Walk: $2]" || fail "$3: the caption is $(xdotool getwindowname "$main")"
  echo "ok: $3"
}

program_start
focus_window "$main" || fail "the main window did not take the focus"
# File, Open, then the first named list (after From file...).
xdotool key alt+f
wait_until 10 popups 1 || fail "the File menu did not open"
xdotool key Down Right
wait_until 10 popups 2 || fail "the Open submenu did not open"
xdotool key Down Return
wait_until 20 titled "[Walk: Stopped]" || fail "the list did not open: $(xdotool getwindowname "$main")"

control 0; expect FF0000 Running "Play shows the first entry"
control 0; expect 00C000 Running "Play while running shows the next entry"
control 1; expect 00C000 Stopped "Pause keeps the wallpaper"
control 0; expect 0000FF Running "Play after Pause goes on with the third entry"
control 0; expect FF0000 Running "after the last entry the walk starts over"
control 0; expect 00C000 Running "and goes on with the second"
control 2; expect 00C000 Stopped "Stop keeps the wallpaper"
control 0; expect FF0000 Running "Play after Stop starts at the first entry"
[ -s "$work/OvWallpaperChanger_Tmp_Wallpaper.bmp" ] || fail "no wallpaper bitmap beside the program"
xdotool key ctrl+q
wait_until 10 program_ended || fail "Exit did not end the program"
pid=
echo "PASS"
