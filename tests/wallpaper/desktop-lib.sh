# Shared by the real-desktop tests: one change through the apply tool, each monitor's part of the
# screen read back until it shows the picture fitted to that monitor (with a deadline), the real
# program playing a picture with its default settings, and the end of the bus-started helpers.
#
#   DESKTOP_TOOL                                  set by the test
#   DESKTOP_SHOT                                  a function writing the screen to a PPM file
#   DESKTOP_MONITORS                              a function printing "NAME X Y W H" per monitor
#                                                 (x_monitors unless set)
#   DESKTOP_WIDTH, DESKTOP_HEIGHT                 the screen, for the program's check
#   expect_wallpaper_each TEMP-FILE LEFT RIGHT BG a picture of its own on each monitor: the
#                                                 second from the left its halves swapped
#   expect_program_wallpaper PROGRAM RRGGBB       the real program plays a picture (see below);
#   expect_program_shows_again CLEAR RRGGBB       after CLEAR blanked the desktop, a new start of
#                                                 the program shows its picture again;
#   expect_wayland_bounds                         and on Wayland keeps its stored bounds;
#   desktop_program_start, desktop_program_exit,  with DESKTOP_WAYLAND=sway or gnome it runs as a
#   desktop_keys, desktop_program_window,         Wayland client, driven through a virtual
#   sway_windows, gnome_remote_start, gnome_remote keyboard (wtype) and sway's window tree, or
#                                                 GNOME Shell's remote desktop and window list
#
#   desktop_x_session          an X session on Xorg's dummy driver with two outputs of different
#                              sizes (DUMMY0 1920x1080 primary on the left, DUMMY1 1280x1024 to
#                              its right), openbox, no tray host, private XDG folders; sets
#                              $work, $width and $height (the whole screen), also for the
#                              services the bus starts; the EXIT trap ends it all. Xorg runs
#                              as root only: others skip (77)
#   desktop_wayland_session    private XDG folders and the EXIT trap without an X server, for a
#                              Wayland compositor the test starts; sets $work
#   start_private_system_bus   a system bus of the test's own (DBUS_SYSTEM_BUS_ADDRESS)
#   start_gnome_shell COMMAND  GNOME Shell started, showing its desktop
#   start_desktop_daemon SECONDS READY LOG COMMAND...
#                              starts COMMAND (output to LOG) until READY answers, three times
#                              at most; it then ends with the session. $desktop_pid is its pid

# The program's menus and caption as the e2e tests see them (popups, titled, program_ended).
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/program.sh"

_desktop_xorg_conf() {
  cat <<EOF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 3200 1080
  EndSubSection
EndSection
EOF
}

_desktop_two_monitors() {
  [ "$(x_monitors | wc -l)" = 2 ]
}

_desktop_start_xorg() {
  local fifo display_fd
  _desktop_xorg_conf >"$SESSION_RUNTIME_DIR/xorg.conf"
  mkdir -p "$SESSION_RUNTIME_DIR/xorg.conf.d"
  fifo=$(mktemp -u) && mkfifo "$fifo"
  _session_daemon Xorg -displayfd 3 -config "$SESSION_RUNTIME_DIR/xorg.conf" \
    -configdir "$SESSION_RUNTIME_DIR/xorg.conf.d" -logfile "$SESSION_RUNTIME_DIR/xorg.log" \
    -noreset -nolisten tcp -novtswitch -sharevts -keeptty 3>"$fifo" >/dev/null 2>&1 &
  SESSION_PIDS+=($!)
  if ! read -r -t 30 display_fd <"$fifo"; then
    rm -f "$fifo"; echo "Xorg did not start"; cat "$SESSION_RUNTIME_DIR/xorg.log"; return 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$display_fd"
  wait_until 20 xdpyinfo || return 1
  # The dummy outputs have no 1280x1024 mode of their own at a rate the server accepts.
  xrandr --newmode orvane-1280x1024 109.0 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync &&
    xrandr --addmode DUMMY1 orvane-1280x1024 &&
    xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary \
      --output DUMMY1 --mode orvane-1280x1024 --pos 1920x0 &&
    wait_until 10 _desktop_two_monitors
}

desktop_x_session() {
  if [ "$(id -u)" != 0 ]; then
    echo "Xorg with the dummy driver needs root here: skipped"; exit 77
  fi
  # session.sh's session, with Xorg in place of Xvfb.
  unset XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM QT_STYLE_OVERRIDE WAYLAND_DISPLAY \
    DESKTOP_SESSION
  SESSION_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$SESSION_RUNTIME_DIR
  trap 'set +e; _desktop_stop' EXIT
  _desktop_start_xorg || exit 1
  _session_daemon openbox --sm-disable >/dev/null 2>&1 &
  SESSION_PIDS+=($!)
  wait_until 20 _session_wm_ready || { echo "openbox did not start"; exit 1; }
  _desktop_folders
  read -r width height < <(screen_size)
}

desktop_wayland_session() {
  unset DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM QT_STYLE_OVERRIDE \
    WAYLAND_DISPLAY DESKTOP_SESSION
  SESSION_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$SESSION_RUNTIME_DIR
  trap 'set +e; _desktop_stop' EXIT
  _desktop_folders
}

_desktop_folders() {
  work=$SESSION_RUNTIME_DIR
  export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  # Services the bus starts (dconf, xfconfd) must store into these folders too, or they write
  # the real user's settings while the test reads its private ones.
  dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
}

# GNOME Shell wants a system bus (accounts, logind, upower): a private one that answers but
# activates nothing, so no system service is started and none outlives the test.
start_private_system_bus() {
  cat >"$work/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path=$work/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  _session_daemon dbus-daemon --nofork --config-file="$work/system-bus.conf" >"$work/system-bus.log" 2>&1 &
  SESSION_PIDS+=($!)
  export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/system-bus
  wait_until 20 gdbus call --system --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetId || { echo "the private system bus did not start"; cat "$work/system-bus.log"; return 1; }
}

# GNOME Shell, on X or Wayland (COMMAND), started and showing the desktop rather than the
# overview it opens in once its start-up animation runs.
start_gnome_shell() { # COMMAND...
  start_desktop_daemon 60 _gnome_shell_ready "$work/gnome-shell.log" "$@" ||
    { echo "gnome-shell did not start"; tail -n 30 "$work/gnome-shell.log"; return 1; }
  wait_until 20 _gnome_overview_hidden || { echo "the overview did not close"; return 1; }
}

_gnome_shell() { # METHOD ARGS...
  gdbus call --session --timeout 5 --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method "org.freedesktop.DBus.Properties.$1" org.gnome.Shell "${@:2}"
}

# Soon after it starts, the shell forks to start its input method daemon and runs script code
# in the child before exec. Should another of its threads hold a lock at that moment, the child
# waits for it for ever, and so does the shell for the child: it answers nothing from then on.
# So the shell is ready once that start is over (the daemon runs, or failed to execute), and a
# shell that froze there is started again.
_gnome_shell_ready() {
  _gnome_shell Get OverviewActive 2>/dev/null | grep -q true &&
    { grep -q 'launch ibus-daemon' "$work/gnome-shell.log" || pgrep -x -P "$desktop_pid" ibus-daemon; }
}

_gnome_overview_hidden() {
  _gnome_shell Set OverviewActive '<false>' && _gnome_shell Get OverviewActive | grep -q false
}

# "NAME X Y W H" of each RandR monitor.
x_monitors() {
  xrandr --listmonitors | awk 'NR > 1 {
    name = $2; gsub(/[+*]/, "", name)
    split($3, g, /[x+\/]/)
    print name, g[5], g[6], g[1], g[3] }'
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
    echo "$1 ended or was not ready within $seconds seconds (attempt $attempt)"
    _end_daemon "$desktop_pid"
  done
  return 1
}

# A daemon whose main loop hangs never acts on the signal: it is killed after a while. So are
# its own children: a fork of the shell that never reached exec holds its bus name.
_end_daemon() { # PID
  local children
  children=$(pgrep -P "$1")
  kill "$1" 2>/dev/null
  wait_until 10 _all_ended "$1" || kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null || true
  [ -z "$children" ] || kill -KILL $children 2>/dev/null || true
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

# "X,Y RRGGBB" per sample point: on each monitor a point in each half of the fitted picture
# (a 4:3 picture fitted proportionally) and one in the background bars beside or above it. With
# DESKTOP_EACH set, every other monitor from the left shows the halves swapped.
_expected_samples() { # LEFT RIGHT BG
  local name x y w h fw fh k=0 left right
  "${DESKTOP_MONITORS:-x_monitors}" | sort -k2,2n -k3,3n | while read -r name x y w h; do
    left=$1 right=$2
    if [ -n "${DESKTOP_EACH:-}" ] && (( k++ % 2 == 1 )); then left=$2 right=$1; fi
    if (( w * 3 >= h * 4 )); then fh=$h; fw=$(( h * 4 / 3 )); else fw=$w; fh=$(( w * 3 / 4 )); fi
    echo "$(( x + w / 2 - fw / 4 )),$(( y + h / 2 )) $left"
    echo "$(( x + w / 2 + fw / 4 )),$(( y + h / 2 )) $right"
    if (( w - fw >= 32 )); then
      echo "$(( x + (w - fw) / 4 )),$(( y + h / 2 )) $3"
    elif (( h - fh >= 32 )); then
      echo "$(( x + w / 2 )),$(( y + (h - fh) / 4 )) $3"
    fi
  done
}

# The same points as the screen shows them.
_shown_samples() { # LEFT RIGHT BG
  local shot=${TMPDIR:-/tmp}/orvane-shot.$$.ppm point format=
  for point in $(_expected_samples "$@" | cut -d' ' -f1); do format+="$point %[hex:p{$point}]\n"; done
  "$DESKTOP_SHOT" "$shot" && convert "$shot" -format "$format" info: | sed '/^$/d'
  rm -f "$shot"
}

_monitors_show() {
  [ "$(_shown_samples "$@")" = "$(_expected_samples "$@")" ]
}

# Sets the two-coloured picture through the applier and waits for every monitor to show it.
expect_wallpaper() { # TEMP-FILE LEFT RIGHT BG [SECONDS] [TOOL-OPTION]
  "$DESKTOP_TOOL" "$1" "$2" "$3" "$4" ${6:+"$6"}
  if ! wait_until "${5:-15}" _monitors_show "$2" "$3" "$4"; then
    echo "FAIL: after setting $1 the monitors ($("${DESKTOP_MONITORS:-x_monitors}" | tr '\n' ';')) show"
    paste <(_shown_samples "$2" "$3" "$4") <(_expected_samples "$2" "$3" "$4" | sed 's/^/expected /')
    return 1
  fi
  echo "ok: $1 shows $2|$3 on $4 on every monitor${DESKTOP_EACH:+, every other one swapped}"
}

expect_wallpaper_each() { # TEMP-FILE LEFT RIGHT BG [SECONDS]
  if ! DESKTOP_EACH=1 expect_wallpaper "$1" "$2" "$3" "$4" "${5:-15}" each; then
    return 1
  fi
}

# The real program as a new user meets it: a copy in a folder of its own with no settings file
# (so every setting is its default), a named list of one picture beside it, opened and played
# through the program's menus by keyboard. The screen must then show the picture, read at a
# point beside the program's window. Exit ends it.
expect_program_wallpaper() { # PROGRAM RRGGBB
  local folder=$work/program colour=$2
  local x=$((DESKTOP_WIDTH * 7 / 8)) y=$((DESKTOP_HEIGHT * 13 / 16))
  rm -rf "$folder" && mkdir -p "$folder" && cp "$1" "$folder/OrvaneWallpaperChanger" || return 1
  # The background process's executable, where it was built beside the program.
  [ ! -x "$(dirname "$1")/orvane-background" ] || cp "$(dirname "$1")/orvane-background" "$folder/" || return 1
  convert -size 64x48 "xc:#$colour" "$folder/$colour.png" || return 1
  printf '%s\r\n' "$folder/$colour.png" >"$folder/Walk.lst"
  desktop_program_start "$folder" || return 1
  # File, Open, then the first named list (after From file...); then Control, Play.
  _menu_keys 1 "the File menu did not open" alt+f || return 1
  _menu_keys 2 "the Open submenu did not open" Down Right || return 1
  desktop_keys Down Return || return 1
  _program_step 20 _program_titled "[Walk: Stopped]" "the named list did not open" || return 1
  _menu_keys 1 "the Control menu did not open" alt+c || return 1
  desktop_keys Return || return 1
  _program_step 20 _program_titled "[Walk: Running]" "Play did not start" || return 1
  _program_shows "$colour" "$x" "$y" "after Play with the default settings" || return 1
  echo "ok: the program with its default settings shows $colour"
}

# Waits until the screen shows RRGGBB at X,Y, then Exit ends the program.
_program_shows() { # RRGGBB X Y WHEN
  if ! wait_until 30 _screen_shows "$1" "$2" "$3"; then
    echo "FAIL: $4 the screen shows $(screen_centre "$2" "$3") at $2,$3, not $1"
    cat "$_program_log"
    return 1
  fi
  desktop_program_exit
}

# After expect_program_wallpaper, whose Exit left the program playing: CLEAR blanks the
# desktop's wallpaper (as a new login does where the desktop keeps none), and the next start of
# the program shows its picture again before any change.
expect_program_shows_again() { # CLEAR RRGGBB
  local x=$((DESKTOP_WIDTH * 7 / 8)) y=$((DESKTOP_HEIGHT * 13 / 16))
  "$1" || return 1
  _screen_cleared() { ! _screen_shows "$2" "$x" "$y"; }
  wait_until 10 _screen_cleared "$@" || { echo "FAIL: $1 did not clear the wallpaper"; return 1; }
  desktop_program_start "$work/program" || return 1
  _program_shows "$2" "$x" "$y" "after a new start" || return 1
  echo "ok: a new start shows $2 again"
}

# After expect_program_wallpaper, on Wayland: the compositor places windows, so the program
# applies the stored size and not the stored position, and Exit saves the position unchanged
# for a session that can use it.
expect_wayland_bounds() {
  local ini=$work/program/OrvaneWallpaperChanger.ini kept
  sed -i 's/^Left=.*/Left=50/; s/^Top=.*/Top=60/; s/^Width=.*/Width=600/; s/^Height=.*/Height=400/' "$ini"
  desktop_program_start "$work/program" || return 1
  if ! wait_until 10 _program_sized 600 400; then
    echo "FAIL: the stored size 600 x 400 was not applied: $(desktop_program_window)"
    return 1
  fi
  desktop_program_exit || return 1
  for kept in Left=50 Top=60 Width=600 Height=400; do
    tr -d '\r' <"$ini" | grep -qx "$kept" || { echo "FAIL: Exit did not save $kept:"; cat "$ini"; return 1; }
  done
  echo "ok: the stored size applies and the stored position is kept"
}

_program_sized() { # WIDTH HEIGHT
  desktop_program_window | grep -q "^$1 $2 "
}

# Starts FOLDER/OrvaneWallpaperChanger (output in FOLDER/log) and waits until its main window has
# the keyboard focus; sets $pid (and $main on X). The session ends it, if Exit does not.
desktop_program_start() { # FOLDER
  _program_log=$1/log
  if [ -n "${DESKTOP_WAYLAND:-}" ]; then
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

# xdotool's key names (alt+f, Down): through XTEST, a virtual keyboard (sway) or a remote
# desktop session (GNOME Shell).
desktop_keys() {
  local key args=()
  case ${DESKTOP_WAYLAND:-} in
    "") xdotool key "$@" ;;
    gnome) gnome_remote keys "$@" >/dev/null ;;
    sway)
      for key in "$@"; do
        case $key in
          alt+* | ctrl+*) args+=(-M "${key%%+*}" -k "${key#*+}" -m "${key%%+*}") ;;
          *) args+=(-k "$key") ;;
        esac
      done
      wtype "${args[@]}"
      ;;
  esac
}

_program_step() { # SECONDS CONDITION... MESSAGE
  local seconds=$1 message=${*: -1}
  set -- "${@:2:$#-2}"
  wait_until "$seconds" "$@" && return 0
  echo "FAIL: $message"
  cat "$_program_log" "${FAIL_LOGS[@]}" 2>/dev/null
  return 1
}

# sway's window tree, one window a line: "pid focused width height name" (the size of its content).
sway_windows() {
  swaymsg -t get_tree -r | jq -r '.. | objects | select(.pid != null) | "\(.pid) \(.focused) \(.window_rect.width) \(.window_rect.height) \(.name)"'
}

# The program's focused main window as "width height title".
desktop_program_window() {
  case ${DESKTOP_WAYLAND:-} in
    sway) sway_windows | grep "^$pid true " | cut -d' ' -f3- ;;
    gnome) gnome_remote focused | grep -F "Orvane Wallpaper Changer" ;;
  esac
}

# On X the window manager may not answer activation requests (GNOME Shell): a window that
# already has the input focus is enough, and otherwise it is asked for again at every poll.
_program_focused() {
  if [ -n "${DESKTOP_WAYLAND:-}" ]; then
    desktop_program_window >/dev/null
    return
  fi
  main=$(window_of_pid "$pid") || return 1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ] && return 0
  xdotool windowactivate "$main" 2>/dev/null || xdotool windowfocus "$main" 2>/dev/null
  return 1
}

_program_titled() {
  if [ -n "${DESKTOP_WAYLAND:-}" ]; then
    desktop_program_window | grep -qF -- "$1"
  else
    titled "$1"
  fi
}

# Keys that open the program's N-th level of menu, and the wait until it shows: on X until the
# program has N menus open, on Wayland (whose menus are in no window list) until the screen
# below its top bar changes. A submenu asked for before its parent menu is shown is a protocol
# error on GNOME Shell, which ends the program.
_menu_keys() { # N MESSAGE KEYS...
  local level=$1 message=$2
  shift 2
  if [ -z "${DESKTOP_WAYLAND:-}" ]; then
    desktop_keys "$@" && _program_step 10 popups "$level" "$message"
    return
  fi
  _screen_below_bar "$work/before.ppm" || return 1
  desktop_keys "$@" && _program_step 10 _screen_changed "$message"
}

_screen_below_bar() { # PPM
  "$DESKTOP_SHOT" "$1.full" && convert "$1.full" -crop "+0+$((DESKTOP_HEIGHT / 16))" +repage "$1"
}

_screen_changed() {
  _screen_below_bar "$work/now.ppm" || return 1
  compare -metric AE "$work/before.ppm" "$work/now.ppm" null: 2>/dev/null
  (($? == 1))
}

# orvane_gnome_remote, started once per session: one command, one answer (printed without its
# "ok"; an error fails). Through FIFOs, so that command substitutions can use it too.
gnome_remote_start() { # TOOL
  local line
  mkfifo "$work/remote-in" "$work/remote-out" || return 1
  _session_daemon "$1" <"$work/remote-in" >"$work/remote-out" 2>"$work/remote.log" &
  SESSION_PIDS+=($!)
  exec {_remote_in}>"$work/remote-in" {_remote_out}<"$work/remote-out"
  read -r -t 30 line <&"$_remote_out" && [ "$line" = ready ] || { cat "$work/remote.log"; return 1; }
}

gnome_remote() {
  local answer
  echo "$*" >&"$_remote_in" && read -r -t 30 answer <&"$_remote_out" || return 1
  [ "${answer%% *}" = ok ] || { echo "$answer" >&2; return 1; }
  answer=${answer#ok}
  echo "${answer# }"
}

# The end of the session: the bus-started helpers, then the session's own processes. A daemon
# whose main loop hangs never acts on the signal, so what still runs after a while is killed.
_desktop_stop() {
  local pid children=()
  end_bus_services
  for pid in "${SESSION_PIDS[@]}"; do
    children+=($(pgrep -P "$pid"))
    kill "$pid" 2>/dev/null
  done
  if ! wait_until 10 _all_ended "${SESSION_PIDS[@]}"; then
    for pid in "${SESSION_PIDS[@]}"; do
      kill -KILL "$pid" 2>/dev/null
    done
  fi
  session_stop
  # What the daemons started and left behind (see _end_daemon).
  ((${#children[@]} == 0)) || kill -KILL "${children[@]}" 2>/dev/null || true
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
