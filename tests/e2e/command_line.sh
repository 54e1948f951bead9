#!/usr/bin/env bash
# The command line for a running program, on the test's own session bus: with none running a
# command says so and exits 1; against the real program --next, --previous, --play, --pause,
# --stop and --show act as the menu commands do, read back from the root window, the caption and
# the window's state. Next and Previous walk the history across the list's wrap. A plain second
# start brings the running program's window forward and ends.
# Usage: command_line.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
program=$work/OrvaneWallpaperChanger
colours=(FF0000 00C000 0000FF)
{
  echo "Orvane Wallpaper Changer state 1"
  echo "list Untitled"
  for c in "${colours[@]}"; do
    convert -size 64x48 "xc:#$c" "$work/$c.png" || fail "no picture"
    echo "entry $work/$c.png"
  done
  echo "end"
} >"$work/OrvaneWallpaperChanger.state"
session_start || fail "no virtual desktop"
read -r width height < <(screen_size)

corners() {
  import -window root -depth 8 "$work/root.ppm" &&
    convert "$work/root.ppm" -format "%[hex:p{4,4}] %[hex:p{$((width - 5)),$((height - 5))}]" info:
}
shows() { [ "$(corners)" = "$1 $1" ]; }
send() { # OPTION COLOUR STATE
  "$program" "$1" >>"$work/log" 2>&1 || fail "$1 exited with $?"
  wait_until 10 shows "$2" || fail "$1: the root window shows $(corners), not $2"
  wait_until 10 titled "[Untitled: $3]" || fail "$1: the caption is $(xdotool getwindowname "$main")"
  echo "ok: $1 shows $2"
}

"$program" --next 2>"$work/none"
status=$?
[ "$status" = 1 ] || fail "--next with no program running exited with $status"
grep -q "not running" "$work/none" || fail "--next with no program running said: $(cat "$work/none")"
"$program" --bogus 2>"$work/bogus"
status=$?
[ "$status" = 2 ] && grep -q 'unknown option "--bogus"' "$work/bogus" || fail "--bogus: exit $status, $(cat "$work/bogus")"
"$program" --help | grep -q -- '--previous' || fail "--help does not list --previous"
[ "$("$program" --version)" = "Orvane Wallpaper Changer 1.1" ] || fail "--version says $("$program" --version)"

program_start
send --next FF0000 Stopped
send --next 00C000 Stopped
send --next 0000FF Stopped
send --next FF0000 Stopped
send --previous 0000FF Stopped
send --previous 00C000 Stopped
send --previous FF0000 Stopped
send --next 00C000 Stopped
send --play 0000FF Running
send --pause 0000FF Stopped
send --play FF0000 Running
send --stop FF0000 Stopped
send --play FF0000 Running

# Hidden in the tray, --show brings the window back.
close_window "$main" || fail "the window did not take the focus to close"
wait_until 10 tray_icon_of_pid "$pid" || fail "closing did not hide the program in the tray"
"$program" --show || fail "--show exited with $?"
wait_until 10 window_of_pid "$pid" || fail "--show did not show the window"
! tray_icon_of_pid "$pid" || fail "--show left the tray icon"
echo "ok: --show"

# One running copy per settings folder: a plain second start shows the first one's window,
# which takes the focus, and ends.
close_window "$main" || fail "the window did not take the focus to close"
wait_until 10 tray_icon_of_pid "$pid" || fail "closing did not hide the program in the tray"
timeout 60 "$program" >>"$work/log" 2>&1 || fail "a second start exited with $?"
wait_until 10 window_of_pid "$pid" || fail "a second start did not show the first one's window"
wait_until 10 _window_focused "$main" || fail "the first one's window did not take the focus"
[ "$(xdotool search --all --onlyvisible --name 'Orvane Wallpaper Changer' | sort -u | wc -l)" = 1 ] ||
  fail "more than one window of the program after a second start"
echo "ok: a second start"

xdotool key ctrl+q
wait_until 10 program_ended || fail "Exit did not end the program"
pid=
"$program" --stop 2>/dev/null
[ $? = 1 ] || fail "--stop after Exit did not say that none runs"
echo "PASS"
