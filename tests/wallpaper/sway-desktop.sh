#!/usr/bin/env bash
# sway headless with two outputs of different sizes: the applier's command must reach each
# output. Sets the wallpaper twice at the same path (the second picture must show) and once at a
# path sway would misread, reading the outputs' pixels back with grim; then the real program, a native Wayland client with no
# XWayland, plays a picture with its default settings. sway refuses to run as root, so root
# runs the test as nobody.
#
# With ORVANE_LAYER_SHELL=1 sway stands for any wlroots compositor whose wallpaper setting is not
# known: the tool and the program see no SWAYSOCK and an unknown desktop name, so they draw the
# background themselves through the layer shell. The tool then serves every change from one
# process, as the program does; changes are watched screenshot by screenshot, each of which must
# show the old pictures or the new ones, and the background's requests to sway (its protocol log)
# must show each change attached to the surfaces that show the last one: none is taken down, so
# no frame between can lack the picture.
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
    env -i PATH="$PATH" HOME="$work" ORVANE_SWAY_WORK="$work" ORVANE_LAYER_SHELL="${ORVANE_LAYER_SHELL:-}" \
    bash "$0" "$@" || status=$?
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
layer_shell=${ORVANE_LAYER_SHELL:-}
# Floating windows keep the size they ask for, beside the wallpaper rather than over it. Through
# the layer shell sway draws no background of its own: the outputs show its empty grey.
printf '%sxwayland disable\nfor_window [title=".*"] floating enable\n' \
  "$([ -z "$layer_shell" ] && echo 'output * bg #000000 solid_color\n')" >"$work/config"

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
if [ -n "$layer_shell" ]; then
  # The test talks to sway by its socket; the tool and the program find none.
  sway_socket=$SWAYSOCK
  unset SWAYSOCK
  swaymsg() { command swaymsg -s "$sway_socket" "$@"; }
  export XDG_CURRENT_DESKTOP=wlroots
fi
WAYLAND_DISPLAY=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-[0-9]* | grep -v lock | head -n1)")
read -r width height < <(swaymsg -t get_outputs -r |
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
# The background process of the tool or the program, while one runs: its socket.
backgrounds() { ls "$XDG_RUNTIME_DIR"/orvane-wallpaper-changer.*.backgrounds 2>/dev/null; }
no_background() { [ -z "$(backgrounds)" ]; }
if [ -n "$layer_shell" ]; then
  # One tool for every change, its background kept between them.
  mkfifo "$work/tool-in" "$work/tool-out"
  QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client _session_daemon "$tool" serve <"$work/tool-in" >"$work/tool-out" \
    2>"$work/tool.log" &
  tool_pid=$!
  SESSION_PIDS+=("$tool_pid")
  exec {tool_in}>"$work/tool-in" {tool_out}<"$work/tool-out"
  tool_ask() { local IFS=$'\t'; echo "$*" >&"$tool_in"; }
  tool_answer() {
    local answer
    read -r answer <&"$tool_out" || { echo "the tool ended:"; cat "$work/tool.log"; return 1; }
    [ "$answer" = ok ] || { echo "$answer"; return 1; }
  }
  served_tool() { tool_ask "$@" && tool_answer; }
  DESKTOP_TOOL=served_tool
fi
# The tool reads the monitors as the program does: from the toolkit, as a Wayland client.
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030
if [ -n "$layer_shell" ]; then
  # Screenshots while the next changes run, the picture's halves swapped at each: each shows the
  # old pictures or the new ones.
  shots=0
  for change in 1 2 3 4; do
    if ((change % 2 == 1)); then colours=(3366CC C04020); else colours=(C04020 3366CC); fi
    old=$(_expected_samples "${colours[@]}" 102030) new=$(_expected_samples "${colours[1]}" "${colours[0]}" 102030)
    tool_ask "$work/wall.bmp" "${colours[1]}" "${colours[0]}" 102030
    while :; do
      shown=$(_shown_samples "${colours[1]}" "${colours[0]}" 102030)
      shots=$((shots + 1))
      if [ "$shown" != "$old" ] && [ "$shown" != "$new" ]; then
        echo "FAIL: screenshot $shots during change $change shows neither picture:"
        paste <(echo "$shown") <(echo "$old" | sed 's/^/old /') <(echo "$new" | sed 's/^/new /')
        exit 1
      fi
      [ "$shown" = "$new" ] && break
    done
    tool_answer || { echo "FAIL: change $change failed"; exit 1; }
  done
  echo "ok: $shots screenshots during four changes, each the old pictures or the new"
  # The tool shows no window of its own: every surface in the log is the background's.
  made=$(grep -c -- '-> zwlr_layer_shell_v1@[0-9]*\.get_layer_surface' "$work/tool.log" || true)
  dropped=$(grep -c -E -- '-> (wl_surface|zwlr_layer_surface_v1)@[0-9]+\.destroy|-> wl_surface@[0-9]+\.attach\(nil' "$work/tool.log" || true)
  attached=$(grep -c -- '-> wl_surface@[0-9]*\.attach(wl_buffer' "$work/tool.log" || true)
  if [ "$made" != 2 ] || [ "$dropped" != 0 ] || [ "$attached" != 10 ]; then
    echo "FAIL: over five changes on two outputs the background made $made surfaces, took $dropped down" \
      "and attached $attached pictures (2, 0 and 10 expected)"
    exit 1
  fi
  echo "ok: five changes went onto the two surfaces of the first"
  # The second monitor at twice the scale: its surface is half the size in sway's units, and the
  # monitor's pixels still fill it, at once and after the next change.
  output_shows() { # NAME LEFT RIGHT BG, on an output of 1280 x 1024 pixels
    grim -o "$1" -t ppm "$work/output.ppm" &&
      [ "$(convert "$work/output.ppm" -format '%[hex:p{320,512}] %[hex:p{960,512}] %[hex:p{640,16}]' info:)" = "${*:2}" ]
  }
  swaymsg output HEADLESS-2 scale 2 >/dev/null
  wait_until 10 output_shows HEADLESS-2 3366CC C04020 102030 ||
    { echo "FAIL: at scale 2 HEADLESS-2 does not show its picture"; exit 1; }
  served_tool "$work/wall.bmp" C04020 3366CC 102030
  wait_until 10 output_shows HEADLESS-2 C04020 3366CC 102030 ||
    { echo "FAIL: at scale 2 a change does not fill HEADLESS-2"; exit 1; }
  swaymsg output HEADLESS-2 scale 1 >/dev/null
  echo "ok: a monitor at scale 2 shows its pixels"
  [ "$(backgrounds | wc -l)" = 1 ] || { echo "FAIL: background processes: $(backgrounds)"; exit 1; }
else
  QT_QPA_PLATFORM=wayland expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030
fi
QT_QPA_PLATFORM=wayland expect_wallpaper_each "$work/wall.bmp" 3366CC C04020 102030
mkdir -p "$work/odd \$HOME; name"
QT_QPA_PLATFORM=wayland expect_wallpaper "$work/odd \$HOME; name/wall.bmp" 20A060 C04020 102030
if [ -n "$layer_shell" ]; then
  # A monitor that comes gets its surface at the next change; one that goes is no error.
  tool_screens() { local answer; tool_ask screens && read -r answer <&"$tool_out" && [ "$answer" = "$1" ]; }
  swaymsg create_output >/dev/null
  swaymsg output HEADLESS-3 mode 1280x1024 position 3200 0 >/dev/null
  wait_until 10 tool_screens 3 || { echo "FAIL: the toolkit does not see HEADLESS-3"; exit 1; }
  served_tool "$work/wall.bmp" 3366CC C04020 102030
  wait_until 10 output_shows HEADLESS-3 3366CC C04020 102030 || { echo "FAIL: HEADLESS-3 does not show its picture"; exit 1; }
  swaymsg output HEADLESS-3 disable >/dev/null
  served_tool "$work/wall.bmp" C04020 3366CC 102030 || { echo "FAIL: a change after HEADLESS-3 went failed"; exit 1; }
  wait_until 10 output_shows HEADLESS-2 C04020 3366CC 102030 || { echo "FAIL: HEADLESS-2 does not show its picture"; exit 1; }
  echo "ok: a monitor that came showed its picture, and one that went was no error"
  # A background process that died (its socket left behind) is started anew by the next change.
  background_pid=$(pgrep -f -- "--background-surfaces $tool_pid\$")
  kill -KILL "$background_pid"
  wait_until 10 _all_ended "$background_pid" || { echo "FAIL: the background process did not end"; exit 1; }
  [ -n "$(backgrounds)" ] || { echo "FAIL: the killed background process took its socket along"; exit 1; }
  expect_wallpaper "$work/wall.bmp" 20A060 C04020 102030
  [ "$(pgrep -f -- "--background-surfaces $tool_pid\$")" != "$background_pid" ] ||
    { echo "FAIL: no new background process"; exit 1; }
  echo "ok: after its background process died, the next change started another"
  # The background ends with the tool that drew it.
  exec {tool_in}>&-
  wait_until 10 no_background || { echo "FAIL: the background outlived its tool: $(backgrounds)"; exit 1; }
  echo "ok: the background process ended with its tool"
fi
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
  if [ -n "$layer_shell" ]; then
    # Exit took the background along; a new start shows the picture again.
    wait_until 10 no_background || { echo "FAIL: the background outlived the program: $(backgrounds)"; exit 1; }
    expect_program_shows_again true 8040C0
  else
    # sway keeps no wallpaper across its own restart: a new start of the program shows it again.
    sway_clear() { swaymsg output '*' bg '#000000' solid_color >/dev/null; }
    expect_program_shows_again sway_clear 8040C0
  fi
fi
echo "sway desktop${layer_shell:+ through the layer shell}: all passed"
