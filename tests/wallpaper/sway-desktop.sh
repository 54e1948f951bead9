#!/usr/bin/env bash
# sway headless with two outputs of different sizes: the applier's command must reach each
# output. Sets the wallpaper twice at the same path (the second picture must show) and once at a
# path sway would misread, reading the outputs' pixels back with grim; then the real program, a native Wayland client with no
# XWayland, plays a picture with its default settings. sway refuses to run as root, so root
# runs the test as nobody.
#
#   sway-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v sway >/dev/null || ! command -v grim >/dev/null; then
  echo "sway or grim is not installed: skipped"; exit 77
fi

if [ "$(id -u)" = 0 ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  chown nobody:nogroup "$work"
  status=0
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$PATH" HOME="$work" ORVANE_SWAY_WORK="$work" bash "$0" "$@" || status=$?
  exit "$status"
fi

source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"

work=${ORVANE_SWAY_WORK:-}
if [ -z "$work" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CURRENT_DESKTOP XDG_SESSION_TYPE WAYLAND_DISPLAY SWAYSOCK DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
# Floating windows keep the size they ask for, beside the wallpaper rather than over it.
printf 'output * bg #000000 solid_color\nxwayland disable\nfor_window [title=".*"] floating enable\n' >"$work/config"

sway_pid=
stop_sway() {
  if [ -n "$sway_pid" ]; then kill "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null || true; fi
  sway_pid=
}
trap 'set +e; session_stop; stop_sway; [ -z "${ORVANE_SWAY_WORK:-}" ] && rm -rf "$work"; true' EXIT

sway_answers() {
  local socket
  socket=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1)
  [ -n "$socket" ] && SWAYSOCK=$socket swaymsg -t get_outputs | grep -q '"active": true'
}

for attempt in 1 2 3; do
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    _session_daemon sway -c "$work/config" >"$work/sway.log" 2>&1 &
  sway_pid=$!
  wait_until 20 sway_answers && break
  stop_sway
  [ "$attempt" = 3 ] && { echo "sway did not start"; cat "$work/sway.log"; exit 1; }
done
export SWAYSOCK WAYLAND_DISPLAY
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -n1)
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-[0-9]* | grep -v lock | head -n1)")
read -r width height < <(SWAYSOCK=$SWAYSOCK swaymsg -t get_outputs -r |
  awk -F'[:,]' '/"current_mode"/ {m=1} m && /"width"/ {w=$2} m && /"height"/ {h=$2; print w+0, h+0; exit}')

sway_screenshot() {
  grim -t ppm "$1"
}
# Two outputs of different sizes side by side, the first on the left.
sway_monitors() {
  swaymsg -p -t get_outputs | awk '
    /^Output / {name = $2}
    /Current mode:/ {split($3, m, "x"); w = m[1]; h = m[2]}
    /Position:/ {split($2, p, ","); print name, p[1], p[2], w, h}'
}
outputs_arranged() {
  [ "$(sway_monitors | tr '\n' ';')" = "HEADLESS-1 0 0 1920 1080;HEADLESS-2 1920 0 1280 1024;" ]
}
swaymsg create_output >/dev/null
swaymsg output HEADLESS-1 mode 1920x1080 position 0 0 >/dev/null
swaymsg output HEADLESS-2 mode 1280x1024 position 1920 0 >/dev/null
wait_until 10 outputs_arranged || { echo "sway did not arrange two outputs:"; swaymsg -p -t get_outputs; exit 1; }
# The program's window opens on the first output: its check reads beside it there.
read -r _ _ _ width height < <(sway_monitors)

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=sway_screenshot DESKTOP_MONITORS=sway_monitors
# The tool reads the monitors as the program does: from the toolkit, as a Wayland client.
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030
QT_QPA_PLATFORM=wayland expect_wallpaper_each "$work/wall.bmp" 3366CC C04020 102030
mkdir -p "$work/odd \$HOME; name"
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/odd \$HOME; name/wall.bmp" 20A060 C04020 102030
if [ -n "$program" ]; then
  # A keyboard on the seat from the start: without one the program gets no keyboard, and a
  # virtual keyboard that comes with each key press is gone again before the program binds it.
  # This one waits (for a day) before its only key; the session ends it.
  _session_daemon wtype -s 86400000 -k F24 &
  SESSION_PIDS+=($!)
  seat_has_keyboard() {
    swaymsg -t get_seats -r | jq -e '.[0].capabilities | . % 4 >= 2' >/dev/null
  }
  wait_until 10 seat_has_keyboard || { echo "no virtual keyboard on the seat"; exit 1; }
  export DESKTOP_WAYLAND=sway
  expect_program_wallpaper "$program" 8040C0
  expect_wayland_bounds
  # sway keeps no wallpaper across its own restart: a new start of the program shows it again.
  sway_clear() { swaymsg output '*' bg '#000000' solid_color >/dev/null; }
  expect_program_shows_again sway_clear 8040C0
fi
echo "sway desktop: all passed"
