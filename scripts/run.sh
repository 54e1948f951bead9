#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it. Where there is no display it starts
# a private virtual desktop (Xvfb, openbox, a tray host, its own D-Bus session), writes a
# screenshot of the main window, prints its path and runs until Ctrl+C or the program ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/release/app/OrvaneWallpaperChanger"

if [ -z "${ORVANE_SESSION_DBUS:-}" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" release
  [ -n "${DISPLAY:-}" ] && exec "$program"
fi

source "$root/tests/e2e/lib/session.sh"
session_reexec_in_dbus "$0" "$@"
session_start
echo "Virtual display $DISPLAY (Xvfb, openbox, trayer)"

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; session_stop; exit 0' INT TERM
if ! wait_until 30 window_of_pid "$pid"; then
  echo "The main window did not appear." >&2
  kill "$pid" 2>/dev/null
  exit 1
fi
shot="$root/build/release/main-window.png"
screenshot "$shot" "$(window_of_pid "$pid")"
echo "Screenshot of the main window: $shot"
echo "Running; press Ctrl+C to end."
status=0
wait "$pid" || status=$?
session_stop
exit $status
