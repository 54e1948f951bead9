#!/usr/bin/env bash
# The real program on stock GNOME Shell (X11, two monitors) with Debian's AppIndicator extension
# enabled: closing hides the window to the shell's top bar, a left click on the icon there brings
# it back, a right click opens the program's menu, whose Show Program and Exit work. Every click
# is a real pointer's (XTEST); the icon and the menu are read back from the screen. Skips where
# gnome-shell or the extension is not installed, or Xorg cannot run.
#
#   tray_gnome.sh PROGRAM ARTEFACT_DIR
set -euo pipefail
program=$1
artefacts=$2
here=$(cd "$(dirname "$0")" && pwd)
extension=ubuntu-appindicators@ubuntu.com
if ! command -v gnome-shell >/dev/null || [ ! -d "/usr/share/gnome-shell/extensions/$extension" ]; then
  echo "gnome-shell or its AppIndicator extension is not installed: skipped"; exit 77
fi
source "$here/lib/session.sh"
source "$here/../wallpaper/desktop-lib.sh"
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
mkdir -p "$artefacts"

_on_bus() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
_program_step 20 _on_bus org.kde.StatusNotifierWatcher "the extension's watcher did not come up"

# The top bar of the primary monitor is black and white: the program's icon is what has colour
# there. Prints "X Y" of its centre.
read -r _ px py pw _ < <(x_monitors | head -n1)
_top_bar_icon() {
  local box bw bh bx by
  box=$(import -window root -crop "${pw}x24+$px+$py" +repage png:- 2>/dev/null |
    convert png:- -colorspace HSL -channel G -separate +channel -threshold 25% -format '%@' info:) || return 1
  IFS='x+' read -r bw bh bx by <<<"$box"
  (( bw > 4 && bh > 4 && bw < 64 )) || return 1
  echo $((px + bx + bw / 2)) $((py + by + bh / 2))
}
_no_top_bar_icon() { ! _top_bar_icon; }
# Hidden, not minimised: the window manager keeps no iconic state for it.
_hidden() { ! xwininfo -id "$main" | grep -q IsViewable && ! xprop -id "$main" WM_STATE | grep -q Iconic; }
_shown() { xwininfo -id "$main" | grep -q IsViewable; }
_menu_open() { menu=$(popup_of_pid "$pid") && menu_drawn "$menu"; }

close_to_top_bar() {
  desktop_keys alt+F4
  _program_step 20 _hidden "Alt+F4 did not hide the window to the top bar" || exit 1
  _program_step 20 _top_bar_icon "the top bar shows no icon of the program" || exit 1
  read -r ix iy < <(_top_bar_icon)
}

right_click_menu() {
  move_pointer "$ix" "$iy" && xdotool click 3
  _program_step 20 _menu_open "a right click on the icon opened no menu" || exit 1
  read -r mx my mw mh < <(window_geometry "$menu")
}

mkdir -p "$work/program" && cp "$program" "$work/program/OrvaneWallpaperChanger"
DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
desktop_program_start "$work/program" || exit 1

close_to_top_bar
screenshot "$artefacts/gnome-top-bar.png"
move_pointer "$ix" "$iy" && xdotool click 1
_program_step 20 _shown "a left click on the icon did not bring the window back" || exit 1
_program_step 20 _no_top_bar_icon "the icon stayed in the top bar after showing the window" || exit 1
_program_step 20 _program_focused "the window came back without the focus" || exit 1
echo "ok: a left click on the icon shows the window"

close_to_top_bar
right_click_menu
screenshot "$artefacts/gnome-tray-menu.png"
_shown && { echo "FAIL: the right click showed the window"; exit 1; }
# Show Program is the menu's first entry.
move_pointer $((mx + mw / 2)) $((my + 12)) && xdotool click 1
_program_step 20 _shown "Show Program from the menu did not bring the window back" || exit 1
_program_step 20 _program_focused "the window came back without the focus" || exit 1
echo "ok: a right click opens the program's menu; its Show Program shows the window"

close_to_top_bar
right_click_menu
# Exit is the last one.
move_pointer $((mx + mw / 2)) $((my + mh - 10)) && xdotool click 1
_program_step 20 program_ended "Exit from the menu did not end the program" || exit 1
wait "$pid" && echo "ok: Exit from the menu ends the program" || { echo "FAIL: the program ended with status $?"; exit 1; }
echo "gnome tray: all passed"
