#!/usr/bin/env bash
# sway headless: the applier's command must reach the screen. Sets the wallpaper twice at the
# same path (the second picture must show) and once at a path sway would misread, reading the
# output's pixels back with grim. sway refuses to run as root, so root runs the test as nobody.
#
#   sway-desktop.sh APPLY-TOOL
set -euo pipefail
tool=$1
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
    env -i PATH="$PATH" HOME="$work" ORVANE_SWAY_WORK="$work" bash "$0" "$tool" || status=$?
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
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY SWAYSOCK DISPLAY
printf 'output * bg #000000 solid_color\nxwayland disable\n' >"$work/config"

sway_pid=
stop_sway() {
  if [ -n "$sway_pid" ]; then kill "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null || true; fi
  sway_pid=
}
trap 'stop_sway; [ -z "${ORVANE_SWAY_WORK:-}" ] && rm -rf "$work"' EXIT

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
DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=sway_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC
expect_wallpaper "$work/wall.bmp" C04020
mkdir -p "$work/odd \$HOME; name"
expect_wallpaper "$work/odd \$HOME; name/wall.bmp" 20A060
echo "sway desktop: all passed"
