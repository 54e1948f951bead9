#!/usr/bin/env bash
# Files dropped on the list of the real program, from another program under a real X server:
# a drag source offers two pictures, a text file and a folder; xdotool drags them onto the list.
# The pictures, and in the folder's place the picture of its subfolder, become entries in the order
# given (read back from a list saved with Ctrl+S); the text file and the folder's hidden picture
# are skipped without a message.
# Usage: drop_files.sh PROGRAM DRAG_SOURCE
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
FAIL_LOGS=("$work/source")
mkdir -p "$work/Pics/folder.png/inner"
convert -size 40x30 xc:blue "$work/Pics/Blue.PNG" && convert -size 30x40 xc:red "$work/Pics/red.jpg" &&
  convert -size 20x20 xc:green "$work/Pics/folder.png/inner/green.gif" &&
  cp "$work/Pics/red.jpg" "$work/Pics/folder.png/.hidden.jpg" || fail "no pictures"
echo "not a picture" >"$work/Pics/notes.txt"
session_start --no-tray || fail "no virtual desktop"

said() { grep -qx "$1" "$work/source"; }
answer_is() { [ "$(tail -n 1 "$work/source")" = "$1" ]; }
placed() { [ "$(window_geometry "$1" | cut -d' ' -f1-2)" = "$2 $3" ]; }
centre() { local x y w h; read -r x y w h < <(window_geometry "$1"); echo $((x + w / 2)) $((y + h / 2)); }

program_start
xdotool windowmove "$main" 0 0
wait_until 10 placed "$main" 0 0 || fail "the main window did not move: $(window_geometry "$main")"

"$2" "$work/Pics/Blue.PNG" "$work/Pics/notes.txt" "$work/Pics/folder.png" "$work/Pics/red.jpg" \
  >"$work/source" 2>>"$work/log" &
source_pid=$!
PROGRAM_PIDS=("$source_pid")
wait_until 30 window_of_pid "$source_pid" || fail "the drag source did not appear"
drag=$(window_of_pid "$source_pid")
xdotool windowmove "$drag" 1100 850
wait_until 10 placed "$drag" 1100 850 || fail "the drag source did not move: $(window_geometry "$drag")"

read -r fx fy < <(centre "$drag")
read -r tx ty < <(centre "$main")
move_pointer "$fx" "$fy" || fail "the pointer did not reach the drag source"
xdotool mousedown 1
# Across the screen in steps, then small moves over the list until it answers.
for step in 1 2 3 4; do
  move_pointer $((fx + (tx - fx) * step / 4)) $((fy + (ty - fy) * step / 4)) || fail "the pointer stuck"
done
nudge() { move_pointer "$tx" $((ty + (RANDOM % 2) * 2 - 1)) && answer_is accepted; }
wait_until 20 nudge || { xdotool mouseup 1; fail "the list did not accept the files"; }
xdotool mouseup 1
wait_until 20 said dropped || fail "the drop did not end on the list: $(tr '\n' ' ' <"$work/source")"
wait_until 30 titled "[Untitled: Stopped*]" || fail "nothing was added: $(xdotool getwindowname "$main")"
kill "$source_pid" && wait "$source_pid"
PROGRAM_PIDS=()
focus_window "$main" || fail "the main window did not take the focus"
# The title changes with the first entry; Save stays disabled until the rest is read in, so the
# key is pressed again until the dialog comes.
save_asked() {
  xdotool key ctrl+s
  wait_until 3 shown_window_named "$pid" '^Save to new list$'
}
wait_until 60 save_asked || fail "no \"Save to new list\" dialog"
focus_window "$(shown_window_named "$pid" '^Save to new list$')" || fail "the dialog did not take the focus"
xdotool type --delay 20 "Dropped"
xdotool key Return
wait_until 10 titled "[Dropped: Stopped]" || fail "not saved: $(xdotool getwindowname "$main")"
expected=$(printf '%s\r\n%s\r\n%s\r' "$work/Pics/Blue.PNG" "$work/Pics/folder.png/inner/green.gif" \
  "$work/Pics/red.jpg")
[ "$(cat "$work/Dropped.lst")" = "$expected" ] || fail "the list holds: $(od -c "$work/Dropped.lst" | head)"
# Skipped files show no box: the main window is the program's only shown window.
[ "$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | while read -r w; do
       xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | grep -q CARDINAL && echo "$w"; done | wc -l)" = 1 ] ||
  fail "another window is open"
xdotool key ctrl+q
wait_until 10 program_ended || fail "Exit did not end the program"
pid=
echo "PASS"
