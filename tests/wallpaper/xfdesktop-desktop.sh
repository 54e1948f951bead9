#!/usr/bin/env bash
# XFCE: xfconfd and xfdesktop on two monitors (Xorg, dummy driver) with openbox. After each change the desktop window's
# pixels must show the picture, also when the same path is rewritten with another picture.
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
# A bare window manager with xfdesktop, as many run it: the program finds XFCE by its desktop
# window.
unset XDG_CURRENT_DESKTOP
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "xfdesktop: all passed"
