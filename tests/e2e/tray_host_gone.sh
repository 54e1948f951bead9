#!/usr/bin/env bash
# The real program when the tray host goes away: a window in the tray comes back by itself, and
# closing it without a tray host minimises it instead of hiding it beyond reach; Ctrl+Q ends it.
# Usage: tray_host_gone.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
shown() { ! minimised "$1" && xwininfo -id "$1" | grep -q IsViewable; }

program_setup "$1"
session_start || fail "no virtual desktop"

program_start
wid=$main
close_window "$wid" || fail "the window did not take the focus"
wait_until 20 tray_icon_drawn "$pid" || fail "no tray icon after closing"

kill "$SESSION_TRAYER_PID"
wait_until 20 shown "$wid" || fail "the window stayed hidden after the tray host ended"

close_window "$wid" || fail "the window did not take the focus"
wait_until 20 minimised "$wid" || fail "closing without a tray host did not minimise the window"
kill -0 "$pid" || fail "closing ended the program"
wait_until 20 test -s "$work/OrvaneWallpaperChanger.ini" || fail "closing did not write the settings"

xdotool windowactivate "$wid" 2>/dev/null
wait_until 20 shown "$wid" || fail "the minimised window did not come back"
focus_window "$wid" || fail "the window did not take the focus"
xdotool key ctrl+q
wait_until 20 program_ended || fail "Ctrl+Q did not end the program"
wait "$pid" || fail "the program ended with status $?"
echo "PASS"
