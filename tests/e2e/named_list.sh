#!/usr/bin/env bash
# A named list outlives the program: the real program builds a playlist through the add dialog,
# saves it under a name with Ctrl+S, ends, starts again and opens it from File > Open.
# Usage: named_list.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
convert -size 40x30 xc:blue "$work/blue.png" || fail "no picture"
session_start --no-tray || fail "no virtual desktop"

shown_named() { shown_window_named "$pid" "$1"; }
start() {
  program_start
  focus_window "$main" || fail "the main window did not take the focus"
}
# Types into the dialog of the given title and confirms.
answer() {
  wait_until 20 shown_named "$1" || fail "no \"$1\" dialog"
  focus_window "$(shown_named "$1")" || fail "the \"$1\" dialog did not take the focus"
  xdotool type --delay 20 "$2"
  xdotool key Return
}

start
xdotool key Insert
answer '^Add image files$' "$work/blue.png"
wait_until 20 titled "[Untitled: Stopped*]" || fail "the picture was not added: $(xdotool getwindowname "$main")"
xdotool key ctrl+s
answer '^Save to new list$' "Summer"
wait_until 10 titled "[Summer: Stopped]" || fail "not saved as Summer: $(xdotool getwindowname "$main")"
[ "$(cat "$work/Summer.lst")" = "$work/blue.png"$'\r' ] || fail "Summer.lst holds: $(od -c "$work/Summer.lst")"
xdotool key ctrl+q
wait_until 10 program_ended || fail "Exit did not end the program"
wait "$pid"
pid=

# Without the state of the last run the new start is a clean one.
rm -f "$work/OrvaneWallpaperChanger.state"
start
titled "[Untitled: Stopped]" || fail "a new start shows $(xdotool getwindowname "$main")"
# File, then Open (after New), then its first named list (after From file...).
xdotool key alt+f
wait_until 10 popups 1 || fail "the File menu did not open"
xdotool key Down Right
wait_until 10 popups 2 || fail "the Open submenu did not open"
xdotool key Down Return
wait_until 10 titled "[Summer: Stopped]" || fail "File > Open did not offer Summer: $(xdotool getwindowname "$main")"
xdotool key ctrl+q
wait_until 10 program_ended || fail "Exit did not end the program"
pid=
echo "PASS"
