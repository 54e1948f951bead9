# Shared by the real-desktop tests: one change through the apply tool, the screen read back
# until it shows the picture (with a deadline), and the end of the bus-started helpers.
#
#   DESKTOP_TOOL, DESKTOP_WIDTH, DESKTOP_HEIGHT   set by the test
#   DESKTOP_SHOT                                  a function writing the screen to a PPM file
#
#   desktop_x_session          session.sh's X session without a tray host, private XDG folders;
#                              sets $work, $width and $height, also for the services the bus
#                              starts; the EXIT trap ends it all
#   start_desktop_daemon SECONDS READY LOG COMMAND...
#                              starts COMMAND (output to LOG) until READY answers, three times
#                              at most; it then ends with the session. $desktop_pid is its pid

desktop_x_session() {
  session_start --no-tray
  trap 'set +e; end_bus_services; session_stop' EXIT
  work=$SESSION_RUNTIME_DIR
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  # Services the bus starts (dconf, xfconfd) must store into these folders too, or they write
  # the real user's settings while the test reads its private ones.
  dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
  read -r width height < <(screen_size)
}

# A daemon that ends stops the wait at once.
_desktop_daemon_settled() { # READY
  ! kill -0 "$desktop_pid" 2>/dev/null || "$1"
}

start_desktop_daemon() {
  local seconds=$1 ready=$2 log=$3 attempt
  shift 3
  for attempt in 1 2 3; do
    _session_daemon "$@" >"$log" 2>&1 &
    desktop_pid=$!
    if wait_until "$seconds" _desktop_daemon_settled "$ready" && kill -0 "$desktop_pid" 2>/dev/null; then
      SESSION_PIDS+=("$desktop_pid")
      return 0
    fi
    kill "$desktop_pid" 2>/dev/null; wait "$desktop_pid" 2>/dev/null || true
  done
  return 1
}

# The root window of $DISPLAY (with the windows on it) as a PPM file.
x_screenshot() {
  import -window root -depth 8 "$1"
}

# The centre of the screen as RRGGBB: desktops keep their icons and panels at the edges.
screen_centre() {
  local shot=${TMPDIR:-/tmp}/orvane-shot.$$.ppm
  "$DESKTOP_SHOT" "$shot" &&
    convert "$shot" -format "%[hex:p{$((DESKTOP_WIDTH / 2)),$((DESKTOP_HEIGHT / 2))}]" info:
  rm -f "$shot"
}

_screen_shows() {
  [ "$(screen_centre)" = "$1" ]
}

# Sets a solid picture through the applier and waits for the screen to show it.
expect_wallpaper() { # PATH RRGGBB [SECONDS]
  "$DESKTOP_TOOL" "$1" "$DESKTOP_WIDTH" "$DESKTOP_HEIGHT" "$2"
  if ! wait_until "${3:-15}" _screen_shows "$2"; then
    echo "FAIL: after setting $1 the screen shows $(screen_centre), not $2"
    return 1
  fi
  echo "ok: $1 shows $2"
}

# Every process that holds a name on the session bus, except this shell: the helpers the
# desktop had the bus start, which would otherwise outlive the test.
end_bus_services() {
  local name pid pids=()
  for name in $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.ListNames 2>/dev/null | grep -o "':[0-9.]*'" | tr -d "'"); do
    pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | grep -o '[0-9]\+' | tail -n1)
    [ -n "$pid" ] && [ "$pid" != $$ ] && kill "$pid" 2>/dev/null && pids+=("$pid")
  done
  wait_until 10 _all_ended "${pids[@]}" || true
}

_all_ended() {
  local pid
  for pid in "$@"; do
    kill -0 "$pid" 2>/dev/null && return 1
  done
  return 0
}
