# A private virtual desktop for driving the real program: Xvfb, openbox, a tray host (trayer)
# and a D-Bus session of its own. Source this file from bash; every wait polls with a deadline.
#
#   session_reexec_in_dbus "$0" "$@"   first line of a test: rerun inside dbus-run-session
#   session_start [--no-tray]          exports DISPLAY; the EXIT trap then also calls session_stop
#                                      (an EXIT trap set after it must call session_stop itself)
#   wait_until SECONDS COMMAND...      true as soon as COMMAND succeeds, false at the deadline
#   window_of_pid PID                  the process's visible top-level window (for wait_until)
#   tray_icon_of_pid PID               the process's icon window inside the tray host
#   tray_icon_drawn PID                that icon is embedded and painted (it has colour)
#   popup_of_pid PID                   the process's open popup (menu) window
#   menu_window WID                    the window is a shown menu
#   menu_drawn WID                     the menu's last row holds text: laid out and painted
#   shown_window_named PID REGEX       the process's shown window whose title matches (a dialog)
#   window_geometry WID                "X Y W H" of the window's client area on the root window
#   frame_geometry WID                 "X Y W H" of the window with its window-manager frame
#   move_pointer X Y                   moves the mouse pointer and waits until it is there
#   click_window WID [BUTTON]          presses and releases a button at the window's centre
#   focus_window WID                   activates the window and waits until it has the input focus
#   close_window WID                   the window manager's close (Alt+F4 through XTEST)
#   screenshot FILE [WID]              PNG of the root window or of one window
#   screen_size                        "W H" of the X screen

SESSION_PIDS=()
SESSION_TRAYER_PID=
SESSION_RUNTIME_DIR=

session_reexec_in_dbus() {
  if [ -z "${ORVANE_SESSION_DBUS:-}" ]; then
    export ORVANE_SESSION_DBUS=1
    exec dbus-run-session -- bash "$@"
  fi
}

# Polls COMMAND every 50 ms until it succeeds or SECONDS have passed.
wait_until() {
  local seconds=$1; shift
  local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
  until "$@" >/dev/null 2>&1; do
    (( $(date +%s%N) < deadline )) || return 1
    sleep 0.05
  done
}

# The session's servers die with the test even when it is killed before it can stop them.
# Only in the background (`_session_daemon cmd &`): it replaces the shell it runs in.
_session_daemon() {
  exec setpriv --pdeathsig KILL -- "$@"
}

_session_start_xvfb() {
  local fifo display_fd
  fifo=$(mktemp -u) && mkfifo "$fifo"
  _session_daemon Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" 2>/dev/null &
  SESSION_PIDS+=($!)
  read -r -t 20 display_fd <"$fifo" || { rm -f "$fifo"; echo "session: Xvfb did not start" >&2; return 1; }
  rm -f "$fifo"
  export DISPLAY=":$display_fd"
  wait_until 20 xdpyinfo || return 1
  # The first key sent through XTEST switches the server's keyboard, and the window manager
  # reloads its key bindings on that change: an Alt+F4 arriving meanwhile would reach the window
  # instead. Switched here, before any window manager runs.
  xdotool key shift
}

_session_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# trayer's panel: instance "panel", class "trayer".
_session_tray_windows() {
  { xdotool search --class '^trayer$'; xdotool search --name '^panel$'; } 2>/dev/null | sort -u
}

_session_tray_mapped() {
  local wid
  for wid in $(_session_tray_windows); do
    xwininfo -id "$wid" 2>/dev/null | grep -q 'IsViewable' && return 0
  done
  return 1
}

_session_tray_settled() { # pid
  _session_tray_mapped || ! kill -0 "$1" 2>/dev/null
}

# Started before the window manager: one started just after openbox now and then never maps.
# Should it still not map, it is started again.
_session_start_trayer() {
  local attempt
  for attempt in 1 2 3 4 5; do
    NO_AT_BRIDGE=1 _session_daemon trayer --edge bottom --align right --widthtype request --height 24 --expand true \
      --transparent false --SetDockType true --SetPartialStrut true >/dev/null 2>&1 &
    SESSION_TRAYER_PID=$!
    if wait_until 5 _session_tray_settled "$SESSION_TRAYER_PID" && _session_tray_mapped; then
      SESSION_PIDS+=("$SESSION_TRAYER_PID")
      return 0
    fi
    echo "session: trayer did not map (attempt $attempt), starting it again" >&2
    kill "$SESSION_TRAYER_PID" 2>/dev/null; wait "$SESSION_TRAYER_PID" 2>/dev/null
  done
  echo "session: the tray host did not map" >&2
  return 1
}

session_start() {
  # Qt's own dialogs and its X11 platform, whatever the calling desktop uses.
  unset XDG_CURRENT_DESKTOP XDG_SESSION_TYPE QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM QT_STYLE_OVERRIDE WAYLAND_DISPLAY DESKTOP_SESSION
  # Keeps a trap the caller set before and stops the session after it.
  local previous
  previous=$(trap -p EXIT)
  previous=${previous#trap -- }
  previous=${previous% EXIT}
  trap "${previous:+eval $previous; }session_stop" EXIT
  SESSION_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR=$SESSION_RUNTIME_DIR
  _session_start_xvfb || return 1
  if [ "${1:-}" != "--no-tray" ]; then
    _session_start_trayer || return 1
  fi
  _session_daemon openbox --sm-disable >/dev/null 2>&1 &
  SESSION_PIDS+=($!)
  wait_until 20 _session_wm_ready || { echo "session: openbox did not start" >&2; return 1; }
}

session_stop() {
  local i
  for (( i=${#SESSION_PIDS[@]}-1; i>=0; i-- )); do
    kill "${SESSION_PIDS[i]}" 2>/dev/null
  done
  for (( i=${#SESSION_PIDS[@]}-1; i>=0; i-- )); do
    wait "${SESSION_PIDS[i]}" 2>/dev/null
  done
  SESSION_PIDS=()
  [ -n "$SESSION_RUNTIME_DIR" ] && rm -rf "$SESSION_RUNTIME_DIR"
  SESSION_RUNTIME_DIR=
}

_window_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}

# The process's top-level window that openbox manages and shows (not the tray icon).
window_of_pid() {
  local wid
  for wid in $(xdotool search --pid "$1" 2>/dev/null); do
    _window_viewable "$wid" || continue
    xprop -id "$wid" _NET_WM_STATE _NET_FRAME_EXTENTS 2>/dev/null | grep -q '_NET_FRAME_EXTENTS(CARDINAL)' || continue
    echo "$wid"; return 0
  done
  return 1
}

# The process's window embedded in the tray host.
tray_icon_of_pid() {
  local wid tray
  for tray in $(_session_tray_windows); do
    for wid in $(xwininfo -id "$tray" -tree 2>/dev/null | awk '/^ +0x/ {print $1}'); do
      xprop -id "$wid" _NET_WM_PID 2>/dev/null | grep -q "= $1\$" || continue
      _window_viewable "$wid" || continue
      echo "$wid"; return 0
    done
  done
  return 1
}

# Counts the pixels of the window with colour (the tray and menus are grey and white).
_coloured_pixels() {
  import -window "$1" png:- 2>/dev/null |
    convert png:- -colorspace HSL -channel G -separate +channel -threshold 25% -format '%[fx:int(mean*w*h)]' info:
}

tray_icon_drawn() {
  local wid n
  wid=$(tray_icon_of_pid "$1") && n=$(_coloured_pixels "$wid") && (( n > 16 ))
}

shown_window_named() {
  local wid
  for wid in $(xdotool search --all --pid "$1" --name "$2" 2>/dev/null); do
    _window_viewable "$wid" && { echo "$wid"; return 0; }
  done
  return 1
}

# A shown menu: an unmanaged (override-redirect) top-level window that is not a tooltip. The
# tray icon is unmanaged too, but lives inside the tray host.
menu_window() {
  local info
  info=$(xwininfo -id "$1" -all 2>/dev/null) || return 1
  grep -q 'Override Redirect State: yes' <<<"$info" && grep -q 'IsViewable' <<<"$info" &&
    grep -q 'Parent window id: .*(the root window)' <<<"$info" &&
    ! xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP
}

menu_drawn() {
  local dark
  # Text is dark on the menu's light ground: the dark pixels in the last row's band.
  dark=$(import -window "$1" png:- 2>/dev/null |
    convert png:- -gravity south -crop 100%x24+0+2 +repage -colorspace gray -threshold 50% -negate \
      -format '%[fx:int(mean*w*h)]' info:) || return 1
  (( dark > 10 ))
}

# The process's open menu.
popup_of_pid() {
  local wid
  for wid in $(xdotool search --pid "$1" 2>/dev/null); do
    menu_window "$wid" && { echo "$wid"; return 0; }
  done
  return 1
}

frame_geometry() {
  local x y w h left right top bottom
  read -r x y w h < <(window_geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF}
    END {print x, y, w, h}'
}

_pointer_at() {
  [ "$(xdotool getmouselocation | sed 's/ screen.*//')" = "x:$1 y:$2" ]
}

# Moves the pointer and waits until it is there (mousemove --sync stalls when it already is).
move_pointer() {
  xdotool mousemove "$1" "$2"
  wait_until 10 _pointer_at "$1" "$2"
}

click_window() {
  local x y w h
  read -r x y w h < <(window_geometry "$1")
  move_pointer $((x + w / 2)) $((y + h / 2)) && xdotool click "${2:-1}"
}

_window_focused() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]
}

focus_window() {
  xdotool windowactivate "$1" 2>/dev/null
  wait_until 10 _window_focused "$1"
}

# openbox acts on Alt+F4 only when it reaches it as a real key press on the focused window.
close_window() {
  focus_window "$1" || return 1
  xdotool key alt+F4
}

screenshot() {
  if [ -n "${2:-}" ]; then
    import -window "$2" "$1"
  else
    import -window root "$1"
  fi
}

screen_size() {
  xdpyinfo | awk '/dimensions:/ {split($2, s, "x"); print s[1], s[2]}'
}
