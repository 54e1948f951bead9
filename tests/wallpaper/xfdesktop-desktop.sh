#!/usr/bin/env bash
# XFCE: xfconfd and xfdesktop with openbox on two monitors (Xorg, dummy driver). After each
# change every monitor must show the picture fitted to it, also when the same path is rewritten
# with another picture and when the monitors have swapped places.
#
#   xfdesktop-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xfdesktop >/dev/null; then
  echo "xfdesktop is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=XFCE NO_AT_BRIDGE=1 GTK_A11Y=none

desktop_ready() {
  local wid
  xfconf-query -c xfce4-desktop -l | grep -q '/last-image$' || return 1
  for wid in $(xdotool search --class '^xfdesktop$' 2>/dev/null); do
    xwininfo -id "$wid" | grep -q IsViewable && xwininfo -id "$wid" | grep -q "Width: $width" && return 0
  done
  return 1
}

start_desktop_daemon 30 desktop_ready "$work/xfdesktop.log" xfdesktop --disable-wm-check ||
  { echo "xfdesktop did not show its desktop"; cat "$work/xfdesktop.log"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030
expect_wallpaper_each "$work/wall.bmp" 3366CC C04020 102030
# The monitors swap places (the primary now on the right): the next change follows them.
xrandr --output DUMMY1 --pos 0x0 --output DUMMY0 --pos 1280x0
rearranged() { x_monitors | grep -q '^DUMMY0 1280 0 '; }
wait_until 10 rearranged || { echo "the monitors did not move: $(x_monitors)"; exit 1; }
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030
# A bare window manager with xfdesktop, as many run it: the program finds XFCE by its desktop
# window.
unset XDG_CURRENT_DESKTOP
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "xfdesktop: all passed"
