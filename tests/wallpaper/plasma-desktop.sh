#!/usr/bin/env bash
# KDE Plasma: plasmashell with openbox on two monitors (Xorg, dummy driver), each desktop given
# its screen's file. The same paths are set twice with different pictures; Plasma does not
# reload a path it already shows, so the second picture showing on every monitor is what proves
# the applier's forced refresh. Skips where plasmashell is not installed.
#
#   plasma-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v plasmashell >/dev/null; then
  echo "plasmashell is not installed (packages plasma-workspace, plasma-desktop): skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 QT_QUICK_BACKEND=software \
  LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
# Plasma's helpers (kactivitymanagerd, kglobalaccel) start through the bus: they need the Plasma variables as well.
dbus-update-activation-environment XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION QT_QUICK_BACKEND LIBGL_ALWAYS_SOFTWARE NO_AT_BRIDGE

# The shell answers scripts once its desktops exist.
shell_ready() {
  gdbus call --session --dest org.kde.plasmashell --object-path /PlasmaShell \
    --method org.kde.PlasmaShell.evaluateScript 'print(desktops().length)' 2>/dev/null |
    grep -q "^('[1-9]"
}

start_desktop_daemon 60 shell_ready "$work/plasmashell.log" plasmashell --no-respawn ||
  { echo "plasmashell did not start"; tail -n 30 "$work/plasmashell.log"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030 30
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030 30
expect_wallpaper_each "$work/wall.bmp" 3366CC C04020 102030 30
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "plasma desktop: all passed"
