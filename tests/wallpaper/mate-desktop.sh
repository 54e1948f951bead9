#!/usr/bin/env bash
# MATE: caja drawing the desktop with openbox on two monitors (Xorg, dummy driver), one picture
# spanned over both. After each change every monitor must show the picture fitted to it, also
# when the same path is rewritten with another picture. Skips where caja is not installed.
#
#   mate-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v caja >/dev/null; then
  echo "caja is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=MATE NO_AT_BRIDGE=1 GTK_A11Y=none

desktop_ready() {
  local wid
  for wid in $(xdotool search --class '^caja$' 2>/dev/null); do
    xprop -id "$wid" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DESKTOP || continue
    xwininfo -id "$wid" | grep -q IsViewable && xwininfo -id "$wid" | grep -q "Width: $width" && return 0
  done
  return 1
}

start_desktop_daemon 30 desktop_ready "$work/caja.log" caja --no-default-window --force-desktop --sm-client-disable ||
  { echo "caja did not show its desktop"; cat "$work/caja.log"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030
expect_wallpaper_each "$work/wall.bmp" 3366CC C04020 102030
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "mate desktop: all passed"
