#!/usr/bin/env bash
# GNOME: gnome-shell drawing the background itself. On X11 (the default) it is the window and
# compositing manager on two monitors (Xorg, dummy driver), one picture spanned over both. The
# same path is rewritten with another picture (the shell must notice), then once more in the dark
# style, which reads its own key; then the real program plays a picture with its default
# settings. Stock GNOME has no notification area: closing the window minimises it, and a click on
# it in the overview brings it back.
# With --wayland, gnome-shell is a headless Wayland compositor without XWayland: the applier's
# setting must reach the screen, and the real program, a native Wayland client, plays a picture
# with its default settings; seen without its name, the shell is a compositor without the layer
# shell, which a change names. Keys and screenshots go through the remote tool (GNOME Shell has no
# virtual keyboard protocol). Skips where gnome-shell is absent.
#
#   gnome-desktop.sh APPLY-TOOL [PROGRAM]
#   gnome-desktop.sh --wayland REMOTE-TOOL APPLY-TOOL [PROGRAM]
set -euo pipefail
arguments=("$@")
remote=
if [ "${1:-}" = --wayland ]; then
  remote=$2
  shift 2
fi
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v gnome-shell >/dev/null; then
  echo "gnome-shell is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "${arguments[@]}"

gnome_x11() {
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

  _minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
  _restored() { ! _minimised "$1" && xwininfo -id "$1" | grep -q IsViewable; }
  # The overview shows the one window's picture in the middle of the primary monitor: its list is
  # the lightest thing there.
  _thumbnail_shown() {
    local c
    c=$(screen_centre 960 540)
    (( 16#${c:0:2} > 0xE0 && 16#${c:2:2} > 0xE0 && 16#${c:4:2} > 0xE0 ))
  }
  # The overview's zoom has ended once two screenshots in a row show the same.
  _overview_settled() {
    x_screenshot "$work/overview-now.ppm" || return 1
    local same=1
    [ -f "$work/overview-before.ppm" ] && compare -metric AE "$work/overview-before.ppm" "$work/overview-now.ppm" null: 2>/dev/null && same=0
    mv "$work/overview-now.ppm" "$work/overview-before.ppm"
    return $same
  }
  expect_close_minimises() {
    desktop_program_start "$work/program" || return 1
    local window=$main
    desktop_keys alt+F4
    _program_step 20 _minimised "$window" "Alt+F4 did not minimise the window without a notification area" || return 1
    kill -0 "$pid" || { echo "FAIL: Alt+F4 ended the program"; return 1; }
    _gnome_shell Set OverviewActive '<true>' >/dev/null
    _program_step 20 _thumbnail_shown "the overview did not show the minimised window" || return 1
    move_pointer 960 540 && _program_step 20 _overview_settled "the overview did not come to rest" || return 1
    xdotool click 1
    _program_step 20 _restored "$window" "a click in the overview did not bring the window back" || return 1
    _program_step 20 _program_focused "the restored window did not take the focus" || return 1
    desktop_program_exit || return 1
    echo "ok: Alt+F4 minimises the window, the overview brings it back"
  }
  [ -z "$program" ] || expect_close_minimises
  echo "gnome desktop: all passed"
}

gnome_wayland() {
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
  # Seen without its name, GNOME Shell is a compositor without the layer shell: the change fails
  # naming what the compositor offers and what would work, and the wallpaper stays.
  if said=$(env -u XDG_CURRENT_DESKTOP QT_QPA_PLATFORM=wayland "$tool" "$work/none.bmp" 20A060 20A060 20A060 2>&1); then
    echo "FAIL: a change went through on a compositor without the layer shell"; exit 1
  fi
  for named in "XDG_CURRENT_DESKTOP is not set" zwlr_layer_shell_v1 "It offers: wl_compositor" "GNOME, KDE Plasma, sway"; do
    [[ $said == *"$named"* ]] || { echo "FAIL: the error does not name \"$named\": $said"; exit 1; }
  done
  _monitors_show C04020 3366CC 102030 || { echo "FAIL: the failed change changed the wallpaper"; exit 1; }
  echo "ok: without its name the compositor is named by what it offers: $said"
  if [ -n "$program" ]; then
    export DESKTOP_WAYLAND=gnome
    expect_program_wallpaper "$program" 8040C0
    expect_wayland_bounds
  fi
  echo "gnome wayland desktop: all passed"
}

if [ -z "$remote" ]; then
  gnome_x11
else
  gnome_wayland
fi
