# Shared by the real-desktop tests: one change through the apply tool, the screen read back
# until it shows the picture (with a deadline), the real program playing a picture with its
# default settings, and the end of the bus-started helpers.
#
#   DESKTOP_TOOL, DESKTOP_WIDTH, DESKTOP_HEIGHT   set by the test
#   DESKTOP_SHOT                                  a function writing the screen to a PPM file
#   expect_program_wallpaper PROGRAM RRGGBB       the real program plays a picture (see below);
#   desktop_program_start, desktop_program_exit,  on Wayland (DESKTOP_WAYLAND=1) it runs as a
#   desktop_keys, sway_windows                    Wayland client, driven through a virtual
#                                                 keyboard (wtype) and sway's window tree
#
#   desktop_x_session          session.sh's X session without a tray host, private XDG folders;
#                              sets $work, $width and $height, also for the services the bus
#                              starts; the EXIT trap ends it all
#   start_desktop_daemon SECONDS READY LOG COMMAND...
#                              starts COMMAND (output to LOG) until READY answers, three times
#                              at most; it then ends with the session. $desktop_pid is its pid

# The program's menus and caption as the e2e tests see them (popups, titled, program_ended).
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/program.sh"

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

# A pixel of the screen as RRGGBB: by default the centre, as desktops keep their icons and
# panels at the edges.
screen_centre() { # [X Y]
  local shot=${TMPDIR:-/tmp}/orvane-shot.$$.ppm
  "$DESKTOP_SHOT" "$shot" &&
    convert "$shot" -format "%[hex:p{${1:-$((DESKTOP_WIDTH / 2))},${2:-$((DESKTOP_HEIGHT / 2))}}]" info:
  rm -f "$shot"
}

_screen_shows() { # RRGGBB [X Y]
  [ "$(screen_centre "${@:2}")" = "$1" ]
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

# The real program as a new user meets it: a copy in a folder of its own with no settings file
# (so every setting is its default), a named list of one picture beside it, opened and played
# through the program's menus by keyboard. The screen must then show the picture, read at a
# point beside the program's window. Exit ends it.
expect_program_wallpaper() { # PROGRAM RRGGBB
  local folder=$work/program colour=$2
  local x=$((DESKTOP_WIDTH * 7 / 8)) y=$((DESKTOP_HEIGHT * 13 / 16))
  rm -rf "$folder" && mkdir -p "$folder" && cp "$1" "$folder/OrvaneWallpaperChanger" || return 1
  convert -size 64x48 "xc:#$colour" "$folder/$colour.png" || return 1
  printf '%s\r\n' "$folder/$colour.png" >"$folder/Walk.lst"
  desktop_program_start "$folder" || return 1
  # File, Open, then the first named list (after From file...); then Control, Play.
  desktop_keys alt+f || return 1
  _program_step 10 _program_popups 1 "the File menu did not open" || return 1
  desktop_keys Down Right || return 1
  _program_step 10 _program_popups 2 "the Open submenu did not open" || return 1
  desktop_keys Down Return || return 1
  _program_step 20 _program_titled "[Walk: Stopped]" "the named list did not open" || return 1
  desktop_keys alt+c || return 1
  _program_step 10 _program_popups 1 "the Control menu did not open" || return 1
  desktop_keys Return || return 1
  _program_step 20 _program_titled "[Walk: Running]" "Play did not start" || return 1
  if ! wait_until 30 _screen_shows "$colour" "$x" "$y"; then
    echo "FAIL: after Play with the default settings the screen shows $(screen_centre "$x" "$y") at $x,$y, not $colour"
    cat "$_program_log"
    return 1
  fi
  desktop_program_exit || return 1
  echo "ok: the program with its default settings shows $colour"
}

# Starts FOLDER/OrvaneWallpaperChanger (output in FOLDER/log) and waits until its main window has
# the keyboard focus; sets $pid (and $main on X). The session ends it, if Exit does not.
desktop_program_start() { # FOLDER
  _program_log=$1/log
  if [ "${DESKTOP_WAYLAND:-}" = 1 ]; then
    QT_QPA_PLATFORM=wayland _session_daemon "$1/OrvaneWallpaperChanger" >"$_program_log" 2>&1 &
  else
    _session_daemon "$1/OrvaneWallpaperChanger" >"$_program_log" 2>&1 &
  fi
  pid=$!
  SESSION_PIDS+=("$pid")
  _program_step 30 _program_focused "the main window did not appear and take the focus"
}

# Exit (Ctrl+Q) ends the program.
desktop_program_exit() {
  desktop_keys ctrl+q && _program_step 10 program_ended "Exit did not end the program"
}

# xdotool's key names (alt+f, Down) through XTEST, or as keys of a virtual keyboard on Wayland.
desktop_keys() {
  local key args=()
  if [ "${DESKTOP_WAYLAND:-}" != 1 ]; then
    xdotool key "$@"
    return
  fi
  for key in "$@"; do
    case $key in
      alt+* | ctrl+*) args+=(-M "${key%%+*}" -k "${key#*+}" -m "${key%%+*}") ;;
      *) args+=(-k "$key") ;;
    esac
  done
  wtype "${args[@]}"
}

_program_step() { # SECONDS CONDITION... MESSAGE
  local seconds=$1 message=${*: -1}
  set -- "${@:2:$#-2}"
  wait_until "$seconds" "$@" && return 0
  echo "FAIL: $message"
  cat "$_program_log"
  return 1
}

# sway's window tree, one window a line: "pid focused width height name" (the size of its content).
sway_windows() {
  swaymsg -t get_tree -r | jq -r '.. | objects | select(.pid != null) | "\(.pid) \(.focused) \(.window_rect.width) \(.window_rect.height) \(.name)"'
}

# On X the window manager may not answer activation requests (GNOME Shell): a window that
# already has the input focus is enough, and otherwise it is asked for again at every poll.
_program_focused() {
  if [ "${DESKTOP_WAYLAND:-}" = 1 ]; then
    sway_windows | grep -q "^$pid true "
    return
  fi
  main=$(window_of_pid "$pid") || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && return 0
  xdotool windowactivate "$main" 2>/dev/null || xdotool windowfocus "$main" 2>/dev/null
  return 1
}

_program_titled() {
  if [ "${DESKTOP_WAYLAND:-}" = 1 ]; then
    sway_windows | grep "^$pid " | grep -qF -- "$1"
  else
    titled "$1"
  fi
}

# At least N menus of the program are open. Menus on Wayland are not in sway's window tree: the
# program takes the keys in order, so the next keys wait only for the caption they change.
_program_popups() {
  [ "${DESKTOP_WAYLAND:-}" = 1 ] || popups "$1"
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
