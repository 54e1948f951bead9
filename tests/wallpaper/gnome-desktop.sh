#!/usr/bin/env bash
# GNOME: gnome-shell as the X11 window and compositing manager on two monitors (Xorg, dummy
# driver), drawing the background itself, one picture spanned over both. The same path is rewritten with another picture (the shell must notice),
# then once more in the dark style, which reads its own key. Skips where gnome-shell is absent.
#
#   gnome-desktop.sh APPLY-TOOL [PROGRAM]
set -euo pipefail
tool=$1
program=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v gnome-shell >/dev/null; then
  echo "gnome-shell is not installed: skipped"; exit 77
fi
source "$here/../e2e/lib/session.sh"
source "$here/desktop-lib.sh"
session_reexec_in_dbus "$0" "$@"
desktop_x_session
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1 GTK_A11Y=none

# The shell wants a system bus (accounts, logind, upower): a private one that answers but
# activates nothing, so no system service is started and none outlives the test.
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
  --method org.freedesktop.DBus.GetId || { echo "the private system bus did not start"; cat "$work/system-bus.log"; exit 1; }

shell() { # METHOD ARGS...
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method "org.freedesktop.DBus.Properties.$1" org.gnome.Shell "${@:2}"
}

# The shell opens in the overview once its start-up animation runs: by then it draws.
shell_ready() {
  shell Get OverviewActive 2>/dev/null | grep -q true
}

start_desktop_daemon 60 shell_ready "$work/gnome-shell.log" gnome-shell --x11 --replace ||
  { echo "gnome-shell did not start"; tail -n 30 "$work/gnome-shell.log"; exit 1; }

# The desktop itself, not the overview's thumbnail of it.
overview_hidden() {
  shell Set OverviewActive '<false>' && shell Get OverviewActive | grep -q false
}
wait_until 20 overview_hidden || { echo "the overview did not close"; exit 1; }

DESKTOP_TOOL=$tool DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
expect_wallpaper "$work/wall.bmp" 3366CC C04020 102030 30
expect_wallpaper "$work/wall.bmp" C04020 3366CC 102030 30
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
expect_wallpaper "$work/wall.bmp" 20A060 C04020 102030 30
[ -z "$program" ] || expect_program_wallpaper "$program" 8040C0
echo "gnome desktop: all passed"
