#!/usr/bin/env bash
# The real program on stock GNOME Shell (X11, two monitors) with Debian's AppIndicator extension
# enabled: the icon sits in the top bar, where a left click brings the window back and a right
# click opens the program's menu (lib/desktop_tray.sh). Skips where gnome-shell or the extension
# is not installed, or Xorg cannot run.
#
#   tray_gnome.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
extension=ubuntu-appindicators@ubuntu.com
if ! command -v gnome-shell >/dev/null || [ ! -d "/usr/share/gnome-shell/extensions/$extension" ]; then
  echo "gnome-shell or its AppIndicator extension is not installed: skipped"; exit 77
fi
source "$here/lib/session.sh"
source "$here/../wallpaper/desktop-lib.sh"
source "$here/lib/desktop_tray.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 GTK_A11Y=none
start_private_system_bus
# The first key through XTEST switches the server's keyboard, and a window manager reloads its
# key bindings then: switched before the shell runs, or the first Alt+F4 may be lost.
xdotool key shift
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions "['$extension']"
start_gnome_shell gnome-shell --x11 --replace
FAIL_LOGS=("$work/gnome-shell.log")

_on_bus() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
_program_step 20 _on_bus org.kde.StatusNotifierWatcher "the extension's watcher did not come up"

# The top bar of the primary monitor is black and white: the program's icon is what has colour.
read -r _ px py pw _ < <(x_monitors | head -n1)
gnome_icon() {
  local box bw bh bx by
  box=$(import -window root -crop "${pw}x24+$px+$py" +repage png:- 2>/dev/null |
    convert png:- -colorspace HSL -channel G -separate +channel -threshold 25% -format '%@' info:) || return 1
  IFS='x+' read -r bw bh bx by <<<"$box"
  (( bw > 4 && bh > 4 && bw < 64 )) || return 1
  echo $((px + bx + bw / 2)) $((py + by + bh / 2))
}
# The menu is the program's own.
gnome_menu() {
  local menu
  menu=$(popup_of_pid "$pid") && menu_drawn "$menu" && echo "$menu"
}
TRAY_ICON=gnome_icon TRAY_MENU=gnome_menu expect_tray_round_trip "$2" gnome
echo "gnome tray: all passed"
