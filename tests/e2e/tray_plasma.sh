#!/usr/bin/env bash
# The real program on KDE Plasma (plasmashell's panel on two monitors, Xorg): the program's
# StatusNotifierItem sits in the panel's system tray, where a left click brings the window back
# (the item is no menu) and a right click opens the program's menu as Plasma draws it
# (lib/desktop_tray.sh). Skips where plasmashell is not installed or Xorg cannot run.
#
#   tray_plasma.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v plasmashell >/dev/null; then
  echo "plasmashell is not installed (packages plasma-workspace, plasma-desktop): skipped"; exit 77
fi
source "$here/lib/session.sh"
source "$here/../wallpaper/desktop-lib.sh"
source "$here/lib/panel.sh"
source "$here/lib/desktop_tray.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
# The first key through XTEST switches the server's keyboard: before the first Alt+F4.
xdotool key shift
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 QT_QUICK_BACKEND=software \
  LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
dbus-update-activation-environment XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION QT_QUICK_BACKEND \
  LIBGL_ALWAYS_SOFTWARE NO_AT_BRIDGE

# Its panel laid out and its system tray taking items.
_shell_ready() {
  gdbus call --session --dest org.kde.plasmashell --object-path /PlasmaShell \
    --method org.kde.PlasmaShell.evaluateScript 'print(panels().length)' 2>/dev/null | grep -q "^('[1-9]" &&
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
      --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered \
      2>/dev/null | grep -q true
}
start_desktop_daemon 60 _shell_ready "$work/plasmashell.log" plasmashell --no-respawn ||
  { echo "plasmashell did not start"; tail -n 30 "$work/plasmashell.log"; exit 1; }
FAIL_LOGS=("$work/plasmashell.log")

# The system tray is at the right of the panel along the primary monitor's bottom edge, left of
# the clock. Its own icons are grey and black (a red stroke at most); the program's is the one
# with the blue of its screen and the orange of its sun. The tray slides its icons into place:
# the icon is there once two looks in a row find it in the same place.
read -r _ px py pw ph < <(x_monitors | head -n1)
strip_x=$((px + pw * 3 / 4)) strip_y=$((py + ph - 48))
plasma_icon() {
  local box bw bh bx by last=
  box=$(import -window root -crop "$((pw / 4 - 140))x48+$strip_x+$strip_y" +repage png:- 2>/dev/null |
    convert png:- -colorspace HSL \
      -fx '((u.r > 0.05 && u.r < 0.17) || (u.r > 0.53 && u.r < 0.67)) && u.g > 0.35 && u.b > 0.2 && u.b < 0.85' \
      -format '%@' info:) || return 1
  [ -f "$work/icon-box" ] && last=$(cat "$work/icon-box")
  echo "$box" >"$work/icon-box"
  [ "$box" = "$last" ] || return 1
  IFS='x+' read -r bw bh bx by <<<"$box"
  (( bw > 4 && bh > 4 && bw < 64 )) || return 1
  echo $((strip_x + bx + bw / 2)) $((strip_y + by + bh / 2))
}
# The menu is drawn by Plasma from the one the item exports.
plasma_menu() {
  local menu
  menu=$(shown_menu) && menu_drawn "$menu" && echo "$menu"
}
TRAY_ICON=plasma_icon TRAY_MENU=plasma_menu expect_tray_round_trip "$2" plasma
echo "plasma tray: all passed"
