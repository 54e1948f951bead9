#!/usr/bin/env bash
# Reading a long list in can be stopped from the keyboard: the real program opens a named list of
# thousands of entries from File > Open, Esc stops it part way, the entries read so far stay and
# the list shows as modified; Ctrl+S saves them. A second load takes no shortcut but Exit's,
# which ends the program.
# Usage: intake_stop.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
# A grey picture the reader decodes whole for its thumbnail, a few dozen milliseconds each.
convert -size 2000x2000 gradient:black-white -depth 8 -colorspace Gray "PNG8:$work/grey.png" 2>/dev/null ||
  convert -size 2000x2000 gradient:black-white -colorspace Gray "$work/grey.png" || fail "no picture"
entries=3000
write_long() { for _ in $(seq $entries); do printf '%s\r\n' "$work/grey.png"; done >"$work/Long.lst"; }
write_long
session_start --no-tray || fail "no virtual desktop"

program_start
focus_window "$main" || fail "the main window did not take the focus"
# File, then Open (after New), then its first named list (after From file...).
open_long() {
  xdotool key alt+f
  wait_until 10 popups 1 || fail "the File menu did not open"
  xdotool key Down Right
  wait_until 10 popups 2 || fail "the Open submenu did not open"
  xdotool key Down Return
}
# The CPU time in clock ticks of the program and its decoder workers, ended ones included.
ticks() {
  local fields total child
  read -ra fields <"/proc/$pid/stat"
  total=$(( fields[13] + fields[14] + fields[15] + fields[16] ))
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do
    read -ra fields <"/proc/$child/stat" 2>/dev/null || continue
    total=$(( total + fields[13] + fields[14] ))
  done
  echo "$total"
}
# Well under way: a CPU second of decoding more than at the start.
busy_after() { (( $(ticks) >= $1 + $(getconf CLK_TCK) )); }
# Entries in hand, as the window shows them: the progress bar's coloured fill, in the middle of the
# window over the empty list, covers at least N pixels, with the menus that opened the list gone
# (their pictures are coloured too). CPU time alone is no sign of that: the workers' start-up
# takes a good part of the first seconds.
progress_at_least() {
  local n
  ! popups 1 &&
    n=$(import -window "$main" png:- 2>/dev/null | convert png:- -gravity center -crop 50%x20%+0+0 +repage \
      -colorspace HSL -channel G -separate +channel -threshold 25% -format '%[fx:int(mean*w*h)]' info:) &&
    (( n >= $1 ))
}
# What the program's threads are doing, for a failure that may be a hang.
threads() { gdb -p "$pid" -batch -ex 'thread apply all bt 8' 2>/dev/null | grep -E '^(Thread|#)' | head -80; }
open_long
# About a seventh of the bar: a few hundred entries read in.
wait_until 120 progress_at_least 900 || fail "the load did not get under way"
stopped() {
  xdotool key Escape
  titled "[Long: Stopped*]"
}
wait_until 30 stopped || fail "Esc did not stop the load: $(xdotool getwindowname "$main")"
xdotool key ctrl+s
wait_until 10 titled "[Long: Stopped]" || fail "not saved: $(xdotool getwindowname "$main")"
kept=$(grep -c . "$work/Long.lst")
(( kept > 0 && kept < entries )) || fail "the saved list holds $kept of $entries entries"
write_long
open_long
wait_until 30 busy_after "$(ticks)" || fail "the second load did not start: $(xdotool getwindowname "$main")"
xdotool key ctrl+s
xdotool key ctrl+q
wait_until 60 program_ended || fail "Exit did not end the program while it read pictures in: $(threads)"
pid=
[ "$(grep -c . "$work/Long.lst")" = "$entries" ] || fail "a shortcut of the window worked during the load"
echo "PASS ($kept of $entries entries read in before Esc)"
