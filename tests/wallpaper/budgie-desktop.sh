#!/usr/bin/env bash
# Budgie: budgie-wm, its window manager, which draws the background from GNOME's background
# settings, on two monitors (Xorg, dummy driver), one picture spanned over both. The same path
# is rewritten with another picture twice (budgie-wm does not watch the file and keeps each
# picture it has shown by name: each change must reach it under a new name); then the real
# program plays a picture with its default settings. Skips where budgie-wm is absent.
#
#   budgie-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v budgie-wm >/dev/null; then
  echo "budgie-wm is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=Budgie:GNOME XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 GTK_A11Y=none
start_private_system_bus

# budgie-wm has taken over from openbox: the window manager's check window names it.
_budgie_ready() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*') &&
    xprop -id "$check" _NET_WM_NAME | grep -qi budgie
}
start_desktop_daemon 60 _budgie_ready "$work/budgie-wm.log" budgie-wm --replace ||
  { echo "budgie-wm did not start"; tail -n 30 "$work/budgie-wm.log"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030 30
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030 30
expect_wallpaper "$work/wall.bmp" 20A060 C04020 102030 30
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "budgie desktop: all passed"
