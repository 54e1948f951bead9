#!/usr/bin/env bash
# The Debian package as a packager and a user meet it: lintian finds nothing (no error, no
# warning), the desktop entry and the metainfo validate without a warning, apt can resolve its
# dependencies, it installs into a fresh root with dpkg, and the installed program, started as
# an ordinary user on a virtual desktop, keeps its files in that user's XDG folders and runs
# once: a second start shows the first one's window. Purging the package leaves no file.
# Usage: package.sh DEB   (as root)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(realpath "$1")
package=orvane-wallpaper-changer

if [ -z "${ORVANE_PACKAGE_ROOT:-}" ]; then
  [ "$(id -u)" = 0 ] || { echo "package: run as root (dpkg --root, then the program as nobody)" >&2; exit 1; }
  fail() { echo "FAIL: $*" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT

  lintian --fail-on error,warning --info "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
  said=$(grep -v '^running with root privileges' "$work/lintian" || true)
  [ -z "$said" ] || fail "lintian: $said"
  echo "ok: lintian finds nothing"

  apt-get install --simulate --quiet=2 "$deb" >/dev/null || fail "apt cannot resolve the package's dependencies"
  echo "ok: apt resolves the dependencies"

  root=$work/root
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  touch "$root/var/lib/dpkg/status"
  # The libraries are the running system's; only the package's own files go into the root.
  dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" >"$work/dpkg" 2>&1 ||
    fail "dpkg did not install the package: $(cat "$work/dpkg")"
  program=$root/usr/bin/$package
  file "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file "$program")"
  decoder=$root/usr/libexec/$package/orvane-decoder
  file "$decoder" | grep -q ', stripped' || fail "the decoder is not there, stripped: $(file "$decoder")"
  background=$root/usr/libexec/$package/orvane-background
  file "$background" | grep -q ', stripped' ||
    fail "the background process is not there, stripped: $(file "$background")"
  for path in "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.gz" \
    "usr/share/man/man1/$package.1.gz" "usr/share/bash-completion/completions/$package" \
    "usr/share/zsh/vendor-completions/_$package" "usr/share/icons/hicolor/scalable/apps"; do
    [ -e "$root/$path" ] || fail "the package has no $path"
  done

  entry=$(ls "$root"/usr/share/applications/*.desktop)
  validate=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $validate"
  [ -z "$validate" ] || fail "desktop entry: $validate"
  validate=$(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml 2>&1) ||
    fail "metainfo: $validate"
  grep -q '^✔ Validation was successful' <<<"$validate" && ! grep -q 'warnings\?:' <<<"$validate" ||
    fail "metainfo: $validate"
  app_id=$(basename "$entry" .desktop)
  grep -qx "StartupWMClass=$app_id" "$entry" || fail "the desktop entry's StartupWMClass is not its id $app_id"
  echo "ok: the desktop entry and the metainfo validate"
  man --warnings -l "$root/usr/share/man/man1/$package.1.gz" >/dev/null 2>"$work/man" || fail "man page"
  [ ! -s "$work/man" ] || fail "man page: $(cat "$work/man")"
  bash -c "source '$root/usr/share/bash-completion/completions/$package'
    COMP_WORDS=($package --ne); COMP_CWORD=1; _orvane_wallpaper_changer; [ \"\${COMPREPLY[*]}\" = --next ]" ||
    fail "the bash completion does not complete --ne"

  # The program as an ordinary user, whose home is all it can write.
  home=$work/home
  mkdir "$home"
  chown nobody:nogroup "$home"
  chmod 755 "$work"
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 ORVANE_PACKAGE_ROOT="$root" ORVANE_APP_ID="$app_id" \
    bash "$0" "$deb" ||
    fail "the installed program as a user"

  dpkg --root="$root" --force-script-chrootless --log=/dev/null --purge "$package" >/dev/null ||
    fail "dpkg did not purge the package"
  left=$(cd "$root" && find . ! -type d ! -path './var/lib/dpkg/*')
  [ -z "$left" ] || fail "purging left: $left"
  echo "ok: purged without a trace"
  echo "PASS"
  exit 0
fi

# As the user, on a virtual desktop of its own.
source "$here/../e2e/lib/session.sh"
source "$here/../e2e/lib/program.sh"
session_reexec_in_dbus "$0" "$@"
program_setup
root=$ORVANE_PACKAGE_ROOT
program=$root/usr/bin/$package
config=$HOME/.config/$package state=$HOME/.local/state/$package cache=$HOME/.cache/$package

session_start || fail "no virtual desktop"
program_start "$program"
xprop -id "$main" WM_CLASS | grep -qF "\"$ORVANE_APP_ID\"" ||
  fail "the window's class is not the desktop entry's id: $(xprop -id "$main" WM_CLASS)"
echo "ok: the installed program shows its window, of the desktop entry's class"
wait_until 10 test -d "$cache" || fail "no cache folder $cache"

# A second start shows the first one's window (hidden in the tray now) and ends.
close_window "$main" || fail "the window did not take the focus to close"
wait_until 10 tray_icon_of_pid "$pid" || fail "closing did not hide the program in the tray"
timeout 60 "$program" >>"$work/log" 2>&1 || fail "a second start exited with $?"
wait_until 10 window_of_pid "$pid" || fail "a second start did not show the first one's window"
echo "ok: a second start shows the first one's window"

# Exit writes the settings and the state into the user's folders, nothing beside the program.
focus_window "$main" || fail "the window did not take the focus"
xdotool key ctrl+q
wait_until 20 program_ended || fail "Exit did not end the program"
pid=
[ -s "$config/$package.ini" ] || fail "no settings file in $config: $(ls -A "$config" 2>&1)"
[ -s "$state/$package.state" ] || fail "no state file in $state: $(ls -A "$state" 2>&1)"
beside=$(ls -A "$root/usr/bin")
[ "$beside" = "$package" ] || fail "files beside the installed program: $beside"
echo "ok: settings and state in the user's folders"
