#!/usr/bin/env bash
# The bare X root on two monitors (Xorg, dummy driver): the real program plays a picture of two
# halves, each monitor showing it fitted. Then an output is switched off and on again, and a
# monitor changes its mode: each time, once the layout has settled, every monitor shows the same
# picture fitted to the new layout, without any change of picture.
#
#   root-monitor-change.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot

# "X,Y RRGGBB" per monitor: the picture fills each monitor, its left half one colour and its right
# half the other. The points lie near the middle, where a picture fitted to another width (or the
# other monitor's, tiled) shows the other colour, and low, below the program's window.
_expected() { # LEFT RIGHT
  x_monitors | while read -r name x y w h; do
    echo "$((x + w * 3 / 8)),$((y + h * 7 / 8)) $1"
    echo "$((x + w * 5 / 8)),$((y + h * 7 / 8)) $2"
  done
}

_shown() {
  local shot=$work/shot.ppm point format=
  for point in $(_expected "$@" | cut -d' ' -f1); do format+="$point %[hex:p{$point}]\n"; done
  x_screenshot "$shot" && convert "$shot" -format "$format" info: | sed '/^$/d'
}

_fitted() { [ "$(_shown "$@")" = "$(_expected "$@")" ]; }

expect_fitted() { # WHAT
  if ! wait_until 15 _fitted 3366CC C04020; then
    echo "FAIL: $1: the monitors ($(x_monitors | tr '\n' ';')) show"
    paste <(_shown 3366CC C04020) <(_expected 3366CC C04020 | sed 's/^/expected /')
    cat "$_program_log"
    exit 1
  fi
  echo "ok: $1: every monitor shows the first picture fitted to it"
}

# A list of two pictures, playing: the first is shown at once, the second would come in five
# minutes. A change of picture would show the second one's colours.
folder=$work/program
mkdir -p "$folder" && cp "$program" "$folder/OrvaneWallpaperChanger"
convert -size 200x150 xc:#3366CC \( -size 200x150 xc:#C04020 \) +append "$folder/first.png"
convert -size 400x150 xc:#20A040 "$folder/second.png"
printf '%s\n' "Orvane Wallpaper Changer state 1" "playing 1" "next-change 0" \
  "entry $folder/first.png" "entry $folder/second.png" end >"$folder/OrvaneWallpaperChanger.state"
desktop_program_start "$folder" || exit 1
expect_fitted "at start"

_monitor_count() { [ "$(x_monitors | wc -l)" = "$1" ]; }
xrandr --output DUMMY1 --off
wait_until 10 _monitor_count 1 || { echo "DUMMY1 did not go off: $(x_monitors)"; exit 1; }
expect_fitted "DUMMY1 off"
xrandr --output DUMMY1 --mode orvane-1280x1024 --pos 1920x0
wait_until 10 _monitor_count 2 || { echo "DUMMY1 did not come back: $(x_monitors)"; exit 1; }
expect_fitted "DUMMY1 on again"
xrandr --addmode DUMMY0 orvane-1280x1024
xrandr --output DUMMY0 --mode orvane-1280x1024
_mode_changed() { x_monitors | grep -q '^DUMMY0 0 0 1280 1024$'; }
wait_until 10 _mode_changed || { echo "DUMMY0 kept its mode: $(x_monitors)"; exit 1; }
expect_fitted "DUMMY0 at 1280 x 1024"
desktop_program_exit
echo "root monitor change: all passed"
