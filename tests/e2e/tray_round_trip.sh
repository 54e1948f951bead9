#!/usr/bin/env bash
# The real program on a virtual desktop with a tray host: closing hides it to the tray and saves
# its placement, a press on the icon brings it back where it was, Exit from the tray menu ends it.
# Usage: tray_round_trip.sh PROGRAM ARTEFACT_DIR
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

window_hidden() { ! xwininfo -id "$1" | grep -q IsViewable; }
placed_at() { [ "$(frame_geometry "$1")" = "$2" ]; }
without_tray_icon() { ! tray_icon_of_pid "$1"; }
has_setting() { tr -d '\r' <"$ini" | grep -qx "$1"; }
menu_ready() { menu=$(popup_of_pid "$pid") && menu_drawn "$menu"; }

program_setup "$1"
ini="$work/OrvaneWallpaperChanger.ini"
mkdir -p "$2"
session_start || fail "no virtual desktop"

program_start
wid=$main
screenshot "$2/main-window.png" "$wid"

# The program asks for no minimize button (openbox draws its own regardless).
read -r _ functions decorations _ < <(xprop -id "$wid" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')
(( (functions & 0x8) == 0 && (decorations & 0x20) == 0 )) || fail "the window offers minimising"

xdotool windowmove --sync "$wid" 150 120
before=$(frame_geometry "$wid")
close_window "$wid" || fail "the window did not take the focus"

wait_until 20 tray_icon_drawn "$pid" || fail "no tray icon after closing"
wait_until 20 window_hidden "$wid" || fail "the window stayed on screen"
kill -0 "$pid" || fail "closing ended the program"
read -r left top width height < <(echo "$before")
for key in "Left=$left" "Top=$top" "Width=$width" "Height=$height"; do
  has_setting "$key" || fail "settings file lacks $key (placement $before): $(cat "$ini")"
done

click_window "$(tray_icon_of_pid "$pid")" 1
wait_until 20 window_of_pid "$pid" || fail "a press on the icon did not bring the window back"
wait_until 20 placed_at "$wid" "$before" ||
  fail "the window came back at $(frame_geometry "$wid"), not at $before"
wait_until 20 without_tray_icon "$pid" || fail "the icon stayed after showing the window"

close_window "$wid" || fail "the window did not take the focus"
wait_until 20 tray_icon_drawn "$pid" || fail "no tray icon after the second close"
rm -f "$ini"
click_window "$(tray_icon_of_pid "$pid")" 3
wait_until 20 menu_ready || fail "a right press did not open the tray menu"
screenshot "$2/tray-menu.png" "$menu"
# Exit is the menu's last entry: click near the menu's bottom edge.
read -r mx my mw mh < <(window_geometry "$menu")
move_pointer $((mx + mw / 2)) $((my + mh - 10)) && xdotool click 1

wait_until 20 program_ended || fail "Exit did not end the program"
wait "$pid"; status=$?
(( status == 0 )) || fail "the program ended with status $status"
has_setting "Left=$left" || fail "Exit did not write the placement"
echo "PASS"
