#!/usr/bin/env bash
# The real program when the tray host goes away: a window in the tray comes back by itself, and
# closing it without a tray host minimises it instead of hiding it beyond reach; Ctrl+Q ends it.
# Usage: tray_host_gone.sh PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib/session.sh"
session_reexec_in_dbus "$0" "$@"

fail() { echo "FAIL: $*" >&2; exit 1; }
minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
shown() { ! minimised "$1" && xwininfo -id "$1" | grep -q IsViewable; }
ended() { ! kill -0 "$1" 2>/dev/null; }

work=$(mktemp -d)
cp "$1" "$work/OrvaneWallpaperChanger"
session_start || fail "no virtual desktop"
trap 'session_stop; rm -rf "$work"' EXIT

"$work/OrvaneWallpaperChanger" &
pid=$!
wait_until 30 window_of_pid "$pid" || fail "the main window did not appear"
wid=$(window_of_pid "$pid")
close_window "$wid" || fail "the window did not take the focus"
wait_until 10 tray_icon_of_pid "$pid" || fail "no tray icon after closing"

kill "$SESSION_TRAYER_PID"
wait_until 10 shown "$wid" || fail "the window stayed hidden after the tray host ended"

close_window "$wid" || fail "the window did not take the focus"
wait_until 10 minimised "$wid" || fail "closing without a tray host did not minimise the window"
kill -0 "$pid" || fail "closing ended the program"
wait_until 10 test -s "$work/OrvaneWallpaperChanger.ini" || fail "closing did not write the settings"

xdotool windowactivate "$wid" 2>/dev/null
wait_until 10 shown "$wid" || fail "the minimised window did not come back"
focus_window "$wid" || fail "the window did not take the focus"
xdotool key ctrl+q
wait_until 10 ended "$pid" || fail "Ctrl+Q did not end the program"
wait "$pid" || fail "the program ended with status $?"
echo "PASS"
