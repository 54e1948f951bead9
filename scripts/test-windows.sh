#!/usr/bin/env bash
# Cross-builds the whole program with MinGW (build-windows.sh) and runs the core, GUI and
# Windows-only tests and the program's and the installer's end to end tests under Wine, in a
# private prefix under build/ and on a private X display (Wine's notification area needs one).
# Non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/windows"
wine_run="$root/scripts/wine-as-user.sh"

"$root/scripts/build-windows.sh" || exit 1

export WINEPREFIX="$dir/wineprefix" WINEARCH=win64 WINEDEBUG=-all
# The toolkit's messages to stderr, not to a debugger that is not there.
export QT_FORCE_STDERR_LOGGING=1
# No desktop menu entries, and no offer to install the .NET and HTML engines into the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset WAYLAND_DISPLAY
# Root ignores read-only files under Wine: run the Windows programs as an ordinary user then,
# when that user can reach the build (a clone under /root cannot be).
if [ "$(id -u)" = 0 ]; then
  if setpriv --reuid=nobody --regid=nogroup --clear-groups test -r "$dir/tests/orvane_core_tests.exe"; then
    export ORVANE_WINE_USER=nobody
  else
    echo "note: nobody cannot read $dir; Wine runs as root and read-only files are not honoured" >&2
  fi
fi

xvfb_pid=
cleanup() {
  WINE=wineserver "$wine_run" -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -f "$dir/display" "$dir/desktop.log"
}
trap cleanup EXIT

wait_for() { # seconds, command...: polls until the command succeeds
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do ((SECONDS < deadline)) || return 1; sleep 0.1; done
}

# Xvfb picks a free display itself; -noreset keeps it alive between Wine's clients.
rm -f "$dir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$dir/display" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
wait_for 20 test -s "$dir/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$dir/display")"

# A fresh prefix every run: no state from an earlier run or another Wine version. The services
# get stdio on /dev/null, or ctest waits for them to close the pipe it gave the first test.
# Plain wineboot: Wine initialises a new prefix by itself first, and a second initialisation
# (-i) starts a second service manager, after which the COM service never starts and every
# program that opens the desktop waits ten seconds for it.
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX" "$dir/artefacts"
# The prefix, and the folder where tests leave screenshots, belong to the user Wine runs as.
[ -n "${ORVANE_WINE_USER:-}" ] && chown "$ORVANE_WINE_USER:$(id -gn "$ORVANE_WINE_USER")" "$WINEPREFIX" "$dir/artefacts"
WINE=wineserver "$wine_run" -p </dev/null >/dev/null 2>&1
WINE=wineboot "$wine_run" </dev/null >/dev/null 2>&1 || { echo "wineboot failed" >&2; exit 1; }

# Wine's desktop closes a second after its last program ends; the next program to need it starts
# it again, waits for it, and ctest then waits for it to close the output pipe of that test. So a
# console program holds the desktop open until the end, after bringing it up with stdio of its
# own (rundll32 without arguments only opens the desktop) and saying so.
rm -f "$dir/desktop.log"
exec 4> >(exec "$wine_run" cmd.exe /c "start /wait rundll32.exe & echo desktop ready & pause" \
  >"$dir/desktop.log" 2>&1)
wait_for 60 grep -q '^desktop ready' "$dir/desktop.log" || { echo "Wine's desktop did not start" >&2; exit 1; }

# Arguments, when given, choose the tests instead (ctest's -R NAME, -L LABEL).
# The GUI tests run offscreen. Left out here, each for what Wine or Windows does differently:
# - label geometry of the About box: Wine's substitute fonts are wider than the panel allows;
# - the corpus's metafiles: Wine's GDI faults on a valid enhanced metafile of the corpus;
# - names as bytes and icon themes: POSIX and Linux-desktop behaviour;
# - the dropped-files test makes a name with a line break, which Windows does not allow;
# - HiDPI thumbnails at scale factor 2: the factor asked through the environment does not reach
#   the offscreen screen here (ratio 1).
wine_differs='^(TAboutDlg\.ShowsTheBuildsAddresses|PictureCorpus\.(GoodMetafilesRender|BadFilesEndInAnErrorOrAPictureWithinBoundedMemory)|SettingsDlgTest\.LoadAndStoreCarryEverySetting|MainFormTest\.CommandPicturesComeFromTheIconThemeWhereItHasThem|FileIntakeTest\.DroppedPicturesAreAddedFoldersAndOtherFilesSkippedSilently|HiDpiThumbnailTest\.AtScaleFactor2)$'
if (($#)); then selection=("$@"); else selection=(-L 'core|gui|windows' -E "$wine_differs"); fi
ctest --test-dir "$dir" --output-on-failure --timeout 120 -j "$(nproc)" "${selection[@]}" </dev/null 4>&-
