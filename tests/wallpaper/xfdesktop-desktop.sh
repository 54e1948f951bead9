#!/usr/bin/env bash
# XFCE: xfconfd and xfdesktop under Xvfb with openbox. After each change the desktop window's
# pixels must show the picture, also when the same path is rewritten with another picture.
#
#   xfdesktop-desktop.sh APPLY-TOOL
set -euo pipefail
tool=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xfdesktop >/dev/null; then
  echo "xfdesktop is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
session_start --no-tray
trap 'set +e; end_bus_services; session_stop' EXIT
work=$SESSION_RUNTIME_DIR
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_CURRENT_DESKTOP=XFCE NO_AT_BRIDGE=1 GTK_A11Y=none
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
read -r width height < <(xdpyinfo | awk '/dimensions:/ {split($2, s, "x"); print s[1], s[2]}')

desktop_ready() {
  local wid
  xfconf-query -c xfce4-desktop -l | grep -q '/last-image$' || return 1
  for wid in $(xdotool search --class '^xfdesktop$' 2>/dev/null); do
    xwininfo -id "$wid" | grep -q IsViewable && xwininfo -id "$wid" | grep -q "Width: $width" && return 0
  done
  return 1
}

for attempt in 1 2 3; do
  _session_daemon xfdesktop --disable-wm-check >"$work/xfdesktop.log" 2>&1 &
  xfdesktop_pid=$!
  if wait_until 30 desktop_ready; then
    SESSION_PIDS+=("$xfdesktop_pid"); break
  fi
  kill "$xfdesktop_pid" 2>/dev/null; wait "$xfdesktop_pid" 2>/dev/null || true
  [ "$attempt" = 3 ] && { echo "xfdesktop did not show its desktop"; cat "$work/xfdesktop.log"; exit 1; }
done

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC
expect_wallpaper "$work/wall.bmp" C04020
echo "xfdesktop: all passed"
