#!/usr/bin/env bash
# Nothing is lost at Exit: the real program builds a list of three pictures without saving it,
# plays and ends, keeping when its countdown (the shortest interval, 30 s) ends; the next start
# shows the same entries with the modified mark and goes on playing, changing to the next picture
# when the kept countdown ends, not at once. The test moves that end closer in the state file, as
# the clock would, so that nothing waits out the 30 s. A run killed (SIGKILL) just after a
# change, or while it replaces its state file, leaves a complete state, which the next start
# restores.
# Usage: continuity.sh PROGRAM
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
printf '[Main]\r\nInterval=30000\r\n' >"$work/OrvaneWallpaperChanger.ini"
state=$work/OrvaneWallpaperChanger.state
colours=(FF0000 00C000 0000FF)
for c in "${colours[@]}"; do
  convert -size 64x48 "xc:#$c" "$work/$c.png" || fail "no picture"
done
session_start --no-tray || fail "no virtual desktop"
read -r width height < <(screen_size)

corners() {
  import -window root -depth 8 "$work/root.ppm" &&
    convert "$work/root.ppm" -format "%[hex:p{4,4}] %[hex:p{$((width - 5)),$((height - 5))}]" info:
}
shows() { [ "$(corners)" = "$1 $1" ]; }
no_popups() { ! popups 1; }
shown_named() { shown_window_named "$pid" "$1"; }
start() {
  program_start "$@"
  focus_window "$main" || fail "the main window did not take the focus"
}
entries() { grep -c '^entry ' "$state"; }
exit_program() {
  focus_window "$main" || fail "the main window did not take the focus"
  xdotool key ctrl+q
  wait_until 10 program_ended || fail "Exit did not end the program"
  wait "$pid"
  pid=
}

start
xdotool key Insert
wait_until 20 shown_named '^Add image files$' || fail "no add dialog"
focus_window "$(shown_named '^Add image files$')" || fail "the add dialog did not take the focus"
xdotool type --delay 20 "\"$work/FF0000.png\" \"$work/00C000.png\" \"$work/0000FF.png\""
xdotool key Return
wait_until 20 titled "[Untitled: Stopped*]" || fail "the pictures were not added: $(xdotool getwindowname "$main")"
focus_window "$main" || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
pressed=$(($(date +%s%N) / 1000000))
xdotool key Return
wait_until 10 no_popups || fail "the Control menu did not close"
wait_until 10 shows FF0000 || fail "Play did not show the first picture: $(corners)"
wait_until 10 titled "[Untitled: Running*]" || fail "not running: $(xdotool getwindowname "$main")"
exit_program
ended=$(($(date +%s%N) / 1000000))
echo "ok: Exit while playing an unsaved list"

next_change() { sed -n 's/^next-change //p' "$state"; }
kept=$(next_change)
# The countdown runs from Play's change, which ended before Exit; it is kept to the second, so its
# end may stand up to a second past the exact one.
((kept >= pressed + 29000 && kept <= ended + 31000)) ||
  fail "the countdown kept at Exit ends at $kept, not 30 s after Play ($pressed to $ended)"
# The clock moved on: the kept countdown ends in 10 s.
due=$(($(date +%s%N) / 1000000 + 10000))
sed -i "s/^next-change .*/next-change $due/" "$state"

start
titled "[Untitled: Running*]" || fail "the new start shows $(xdotool getwindowname "$main")"
[ "$(entries)" = 3 ] || fail "the state file holds $(entries) entries"
grep -q "^entry $work/FF0000.png\$" "$state" && [ "$(grep '^entry ' "$state" | head -1)" = "entry $work/FF0000.png" ] ||
  fail "the entries are not in their order: $(cat "$state")"
# Read before the countdown ended, the desktop must still show the first picture (a start slower
# than the countdown may rightly have changed already).
seen=$(corners)
if (($(date +%s%N) / 1000000 < due)); then
  [ "$seen" = "FF0000 FF0000" ] || fail "the new start changed the wallpaper at once: $seen"
fi
wait_until 40 shows 00C000 || fail "playing did not go on with the second picture: $(corners)"
changed=$(($(date +%s%N) / 1000000))
((changed >= due)) || fail "the second picture came $((due - changed)) ms before the kept countdown ended"
echo "ok: the restored list goes on with the next picture when the kept countdown ends"

exit_program
current() { grep '^current ' "$1"; }
[ "$(current "$state")" = "current 1" ] || fail "the state file has $(current "$state") after the second picture"
# Stopped, so that nothing but the commands here writes the state in the next run.
sed -i 's/^playing 1$/playing 0/' "$state"

# A run killed (SIGKILL) at once after Next, while it may be replacing its state file, and a
# half-written state beside it as a killed writer leaves it: the next start restores a complete
# state, the one before Next or the one after it.
start
focus_window "$main" || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
xdotool key Down Down Down Down Return # Next
wait_until 10 shows 0000FF || fail "Next did not show the third picture: $(corners)"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=
head -c 100 "$state" >"$state.tmp~99999-0"
case "$(current "$state")" in
  "current 1" | "current 2") ;;
  *) fail "the killed run left the state: $(cat "$state")" ;;
esac
[ "$(entries)" = 3 ] || fail "the killed run left $(entries) entries"

# A run killed while it replaces its state file, between writing the new state beside it and
# renaming it into place: strace kills it at the second rename of its UI thread, the first being
# the write at the start (the thumbnails are cached already) and the second the one after Next.
printf '%s\n' "$(current "$state")" >"$work/before"
rm -f "$work"/OrvaneWallpaperChanger.state.tmp~*
# Taken before the start: on a loaded machine the start's write can come before the window is seen.
inode=$(stat -c %i "$state")
strace -f -qq -o /dev/null -e trace=rename -e inject=rename:signal=KILL:when=2 \
  "$work/OrvaneWallpaperChanger" >>"$work/log" 2>&1 &
tracer=$!
PROGRAM_PIDS+=("$tracer")
wait_until 20 pgrep -P "$tracer" || fail "strace did not start the program"
pid=$(pgrep -P "$tracer")
wait_until 30 window_of_pid "$pid" || fail "the traced program did not show its window"
main=$(window_of_pid "$pid")
replaced() { [ "$(stat -c %i "$state")" != "$inode" ]; }
wait_until 20 replaced || fail "the traced program did not write its state at the start"
focus_window "$main" || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
xdotool key Down Down Down Down Return # Next
wait_until 20 program_ended || fail "the program was not killed while replacing its state"
wait "$tracer" 2>/dev/null
pid=
written=$(ls "$work"/OrvaneWallpaperChanger.state.tmp~* 2>/dev/null)
[ -n "$written" ] && [ "$(tail -1 "$written")" = end ] || fail "no complete new state beside the state file"
[ "$(current "$state")" = "$(cat "$work/before")" ] || fail "the state file changed with the kill: $(cat "$state")"
[ "$(current "$written")" != "$(cat "$work/before")" ] || fail "the new state does not hold Next's picture"
echo "ok: killed while replacing its state"

start
titled "[Untitled: Stopped*]" || fail "after the kill the new start shows $(xdotool getwindowname "$main")"
[ "$(entries)" = 3 ] || fail "the restored state holds $(entries) entries"
[ "$(current "$state")" = "$(cat "$work/before")" ] || fail "the restored state is not the last complete one: $(cat "$state")"
exit_program
echo "PASS"
