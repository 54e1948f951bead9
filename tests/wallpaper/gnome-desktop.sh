#!/usr/bin/env bash
# GNOME: gnome-shell as the X11 window and compositing manager on two monitors (Xorg, dummy
# driver), drawing the background itself, one picture spanned over both. The same path is
# rewritten with another picture (the shell must notice), then once more in the dark style,
# which reads its own key; then the real program plays a picture with its default settings.
# Skips where gnome-shell is absent.
#
#   gnome-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v gnome-shell >/dev/null; then
  echo "gnome-shell is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 GTK_A11Y=none

start_private_system_bus
start_gnome_shell gnome-shell --x11 --replace

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030 30
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030 30
expect_wallpaper_each "$work/wall.bmp" 3366CC C04020 102030 30
# The dark style reads its own key. A picture set only there shows once the shell has switched
# styles; then the applier must set that key as well. (A new path: a file rewritten while the
# shell showed another picture has shown its old picture when named again.)
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
convert -size 64x48 xc:#602080 "$work/dark.png"
gsettings set org.gnome.desktop.background picture-uri-dark "file://$work/dark.png"
wait_until 30 _screen_shows 602080 || { echo "FAIL: the dark style shows $(screen_centre), not 602080"; exit 1; }
expect_wallpaper "$work/dark.bmp" 20A060 C04020 102030 30
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "gnome desktop: all passed"
