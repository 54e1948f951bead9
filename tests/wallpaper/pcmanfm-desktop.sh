#!/usr/bin/env bash
# LXQt and LXDE: the desktop drawn by pcmanfm-qt --desktop or pcmanfm --desktop under openbox on
# two monitors (Xorg, dummy driver), one picture spread over them. After each change every
# monitor must show the picture fitted to it, also when the same path is rewritten with another
# picture; then the real program plays a picture with its default settings. pcmanfm's command
# reaches the desktop of the first monitor only (each monitor keeps a wallpaper of its own), so
# on LXDE the first monitor is read back. Skips where the program is not installed.
#
#   pcmanfm-desktop.sh lxqt|lxde APPLY-TOOL [PROGRAM]
set -euo pipefail
flavour=$1
tool=$2
program=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
case $flavour in
  lxqt) manager=pcmanfm-qt desktop_name=LXQt window_class='^pcmanfm-qt$' ;;
  lxde) manager=pcmanfm desktop_name=LXDE window_class='^pcmanfm$' ;;
  *) echo "unknown desktop $flavour" >&2; exit 2 ;;
esac
if ! command -v "$manager" >/dev/null; then
  echo "$manager is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=$desktop_name NO_AT_BRIDGE=1 GTK_A11Y=none

desktop_ready() {
  local wid
  for wid in $(xdotool search --class "$window_class" 2>/dev/null); do
    xprop -id "$wid" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DESKTOP || continue
    xwininfo -id "$wid" | grep -q IsViewable && return 0
  done
  return 1
}

start_desktop_daemon 30 desktop_ready "$work/$manager.log" "$manager" --desktop --profile="$desktop_name" ||
  { echo "$manager did not show its desktop"; cat "$work/$manager.log"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
if [ "$flavour" = lxde ]; then
  _first_monitor() { x_monitors | head -n1; }
  DESKTOP_MONITORS=_first_monitor
  read -r _ _ _ DESKTOP_WIDTH DESKTOP_HEIGHT < <(_first_monitor)
fi
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "$flavour desktop: all passed"
