#!/usr/bin/env bash
# The real program as a screen reader meets it, on the test's own accessibility bus: the main
# window with a picture in its list, the Settings dialog and the About box, opened by their
# access keys; every control named, Tab reaching every control and link (accessibility.py).
# Usage: accessibility.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/lib/start.sh"

program_setup "$1"
convert -size 64x48 xc:#336699 "$work/Harbour at dusk.png"
printf 'Orvane Wallpaper Changer state 1\nlist Untitled\nentry %s\nend\n' "$work/Harbour at dusk.png" \
  >"$work/OrvaneWallpaperChanger.state"
session_start --no-tray || fail "no virtual desktop"

# The accessibility bus of this session; the toolkit speaks on it without a screen reader running.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
PROGRAM_PIDS+=($!)
bus_up() { gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress; }
wait_until 20 bus_up || fail "the accessibility bus did not start"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

program_start
focus_window "$main" || fail "the main window did not take the focus"
/usr/bin/python3 "$here/accessibility.py" "$pid" || fail "the accessibility walk found faults"
echo "PASS"
