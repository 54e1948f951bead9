# xfce4-panel with its notification area (the systray plugin, a StatusNotifierItem host and an
# XEmbed tray) on the virtual desktop of session.sh, its settings in a private xfconfd. Source
# after session.sh; every wait polls with a deadline.
#
#   panel_start               starts xfconfd and the panel (bottom edge, the notification area
#                             only); returns once the panel is shown and its host is registered;
#                             both end with the session
#   panel_window              the panel's shown window
#   panel_icon_centre         "X Y" on the screen of the icon the panel draws (the only coloured
#                             pixels on the panel), false while it draws none
#   shown_menu                a menu shown on the screen by any process (the panel draws the
#                             menus of StatusNotifierItems itself)

_panel_host_registered() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered |
    grep -q true
}

panel_window() {
  local wid
  for wid in $(xdotool search --class '^xfce4-panel$' 2>/dev/null); do
    xwininfo -id "$wid" 2>/dev/null | grep -q IsViewable && { echo "$wid"; return 0; }
  done
  return 1
}

_panel_ready() {
  panel_window && _panel_host_registered
}

# Asked without a call to the service, which would make the bus start one of its own.
_xfconfd_named() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.xfce.Xfconf | grep -q true
}

_panel_settings() {
  local q=(xfconf-query -c xfce4-panel -n)
  "${q[@]}" -p /panels -a -t int -s 1 &&
    "${q[@]}" -p /panels/panel-1/position -t string -s 'p=10;x=0;y=0' &&
    "${q[@]}" -p /panels/panel-1/size -t uint -s 30 &&
    "${q[@]}" -p /panels/panel-1/length -t uint -s 100 &&
    "${q[@]}" -p /panels/panel-1/plugin-ids -a -t int -s 1 &&
    "${q[@]}" -p /plugins/plugin-1 -t string -s systray
}

panel_start() {
  local attempt pid
  export XDG_CONFIG_HOME="$SESSION_RUNTIME_DIR/config" XDG_CACHE_HOME="$SESSION_RUNTIME_DIR/cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
  # Started here rather than by the bus, so that it stores into the private folders and ends
  # with the session.
  _session_daemon /usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd >/dev/null 2>&1 &
  SESSION_PIDS+=($!)
  wait_until 20 _xfconfd_named || { echo "session: xfconfd did not start" >&2; return 1; }
  _panel_settings || { echo "session: the panel's settings were refused" >&2; return 1; }
  for attempt in 1 2 3; do
    NO_AT_BRIDGE=1 GTK_A11Y=none GIO_USE_VFS=local _session_daemon xfce4-panel --disable-wm-check >/dev/null 2>&1 &
    pid=$!
    if wait_until 30 _panel_ready && kill -0 "$pid" 2>/dev/null; then
      SESSION_PIDS+=("$pid")
      return 0
    fi
    echo "session: xfce4-panel did not come up (attempt $attempt), starting it again" >&2
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  done
  return 1
}

panel_icon_centre() {
  local wid x y w h box bw bh bx by
  wid=$(panel_window) || return 1
  read -r x y w h < <(window_geometry "$wid")
  # The panel and its handles are grey: the icon is what has colour.
  box=$(import -window "$wid" png:- 2>/dev/null |
    convert png:- -colorspace HSL -channel G -separate +channel -threshold 25% -format '%@' info:) || return 1
  IFS='x+' read -r bw bh bx by <<<"$box"
  (( bw > 4 && bh > 4 && bw < w )) || return 1
  echo $((x + bx + bw / 2)) $((y + by + bh / 2))
}

shown_menu() {
  local wid
  for wid in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
    menu_window "$wid" || continue
    xprop -id "$wid" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU || continue
    echo "$wid"; return 0
  done
  return 1
}
