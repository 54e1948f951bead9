#!/usr/bin/env bash
# Cinnamon: its whole session (cinnamon-session starting cinnamon and the settings daemon whose
# background plugin draws the picture) on two monitors (Xorg, dummy driver), one picture spanned
# over both. The same path is rewritten with another picture, which the desktop must notice;
# then the real program plays a picture with its default settings. Skips where Cinnamon is absent.
#
#   cinnamon-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v cinnamon-session >/dev/null || ! command -v cinnamon >/dev/null; then
  echo "Cinnamon is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=X-Cinnamon XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 GTK_A11Y=none
start_private_system_bus

# The shell answers on the bus and the background plugin has put its picture on the root.
_cinnamon_ready() {
  gdbus call --session --timeout 5 --dest org.Cinnamon --object-path /org/Cinnamon \
    --method org.freedesktop.DBus.Properties.Get org.Cinnamon CinnamonVersion >/dev/null &&
    xprop -root _XROOTPMAP_ID | grep -q 'pixmap id'
}
start_desktop_daemon 60 _cinnamon_ready "$work/cinnamon.log" cinnamon-session --session cinnamon ||
  { echo "Cinnamon did not start"; tail -n 30 "$work/cinnamon.log"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030 30
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030 30
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "cinnamon desktop: all passed"
