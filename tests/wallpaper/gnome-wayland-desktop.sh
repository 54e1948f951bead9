#!/usr/bin/env bash
# GNOME on Wayland: gnome-shell as a headless Wayland compositor without XWayland, drawing the
# background itself. The applier's setting must reach the screen, and the real program, a
# native Wayland client, plays a picture with its default settings. Keys and screenshots go
# through the remote tool (GNOME Shell has no virtual keyboard protocol). Skips where
# gnome-shell is absent.
#
#   gnome-wayland-desktop.sh APPLY-TOOL REMOTE-TOOL [PROGRAM]
set -euo pipefail
tool=$1
remote=$2
program=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v gnome-shell >/dev/null; then
  echo "gnome-shell is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_wayland_session
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 GTK_A11Y=none
width=1920 height=1080

start_private_system_bus
start_gnome_shell gnome-shell --wayland --headless --no-x11 --virtual-monitor "${width}x$height" \
  --wayland-display=wayland-orvane
export WAYLAND_DISPLAY=wayland-orvane
gnome_remote_start "$remote" || { echo "the remote tool did not start"; exit 1; }
FAIL_LOGS=("$work/gnome-shell.log" "$work/remote.log")

# The shell writes a PNG with alpha; the test reads opaque PPM pixels.
gnome_screenshot() {
  gnome_remote shot "$1.png" >/dev/null && convert "$1.png" "$1" && rm -f "$1.png"
}
gnome_monitors() {
  echo "Virtual-1 0 0 $width $height"
}
DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=gnome_screenshot DESKTOP_MONITORS=gnome_monitors
# The tool reads the monitors as the program does: from the toolkit, as a Wayland client.
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030 30
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030 30
if [ -n "$program" ]; then
  export DESKTOP_WAYLAND=gnome
  expect_program_wallpaper "$program" 8040C0
  expect_wayland_bounds
fi
echo "gnome wayland desktop: all passed"
