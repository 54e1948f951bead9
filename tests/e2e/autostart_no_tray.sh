#!/usr/bin/env bash
# Started by the desktop session where no tray host runs (stock GNOME), the program shows its
# window; a second start by the session ends quietly, leaving one copy.
# Usage: autostart_no_tray.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
session_start --no-tray || fail "no virtual desktop"
"$work/OrvaneWallpaperChanger" --autostart >>"$work/log" 2>&1 &
pid=$!
wait_until 30 window_of_pid "$pid" || fail "the autostarted program showed no window"
timeout 60 "$work/OrvaneWallpaperChanger" --autostart >>"$work/log" 2>&1 || fail "a second autostart exited with $?"
[ "$(xdotool search --all --onlyvisible --name 'Orvane Wallpaper Changer' | wc -l)" = 1 ] ||
  fail "more than one window after a second autostart"
echo "PASS"
