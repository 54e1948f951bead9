#!/usr/bin/env bash
# The About command of the real program under a real X server: the box from the Help menu, its
# screenshot, the full-screen emblem over it and back, and OK.
# Usage: about_box.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
source "$(dirname "$0")/lib/start.sh"
artefacts=$2
mkdir -p "$artefacts"

program_setup "$1"
session_start --no-tray
program_start

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# The process's shown window of the given title.
shown_named() { shown_window_named "$pid" "$1"; }
# The process's shown window covering the whole screen.
shown_full_screen() {
  local wid
  for wid in $(xdotool search --pid "$pid" 2>/dev/null); do
    viewable "$wid" && [ "$(window_geometry "$wid")" = "0 0 1280 1024" ] && { echo "$wid"; return 0; }
  done
  return 1
}
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; } # RRGGBB
# The box's thin black frame and its emblem are drawn.
box_painted() {
  screenshot "$work/about.png" "$1" &&
    [ "$(pixel "$work/about.png" 8 8)" = 000000 ] &&
    [ "$(pixel "$work/about.png" 48 44)" != FFFFFF ]
}
gone() { ! viewable "$1"; }

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+h
xdotool key Return
wait_until 10 shown_named '^Info$' || fail "Help > About... showed no box"
box=$(shown_named '^Info$')
wait_until 10 box_painted "$box" || fail "the box was not drawn"
cp "$work/about.png" "$artefacts/about-box-xvfb.png"
read -r _ _ w h < <(window_geometry "$box")
[ "$w $h" = "298 220" ] || fail "the box is $w x $h"
# A fixed dialog frame: the window manager offers neither resizing nor maximizing.
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *RESIZE* | *MAXIMIZE*) fail "the box can be resized: $actions" ;; esac

xdotool mousemove --window "$box" 48 44 click 1
wait_until 10 shown_full_screen || fail "the emblem did not open the full-screen picture"
full=$(shown_full_screen)
screenshot "$artefacts/full-screen-emblem-xvfb.png" "$full"
xdotool key Escape
wait_until 10 gone "$full" || fail "Esc did not close the full-screen picture"
viewable "$box" || fail "the box closed with the full-screen picture"

xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_until 10 gone "$box" || fail "Enter did not close the box"
kill -0 "$pid" || fail "the program ended"
echo "about box: ok"
