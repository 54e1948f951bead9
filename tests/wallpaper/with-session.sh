#!/usr/bin/env bash
# Runs a command with a private X server (Xvfb -noreset, so a retained pixmap survives its
# client) of ORVANE_TEST_SCREEN (WxHxDEPTH, 1024x768x24 unless set), its own D-Bus session bus
# and private XDG folders; ends what it started.
set -euo pipefail
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${ORVANE_TEST_SCREEN:-1024x768x24}" >"$work/xvfb.log" 2>&1 3>"$work/displayfd" &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/displayfd" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
display=$(head -n1 "$work/displayfd")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
mkdir -p "$work/config" "$work/runtime" "$work/data" "$work/cache"
chmod 700 "$work/runtime"
export DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" GSETTINGS_BACKEND=dconf
unset XDG_CURRENT_DESKTOP XDG_SESSION_TYPE WAYLAND_DISPLAY SWAYSOCK DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- "$@"
