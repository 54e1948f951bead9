#!/usr/bin/env bash
# Install for the current user into a temporary home: the installed files validate, the
# installed program starts under a real X server and writes its settings beside its executable,
# a second install keeps the user's files, uninstall leaves only them and --purge nothing (the
# per-monitor bitmaps and the XDG folders' files included).
# Usage: install.sh BUILD_DIR ARTEFACT_DIR
set -euo pipefail
source "$(dirname "$0")/lib/start.sh"
root=$(cd "$here/../.." && pwd)
build=$1
artefacts=$2
mkdir -p "$artefacts"

program_setup

# A fresh home; whatever the toolkit caches goes outside it.
export HOME=$work/home
mkdir "$HOME"
unset XDG_DATA_HOME
export XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

program_dir=$HOME/.local/share/orvane-wallpaper-changer
ini=$program_dir/OrvaneWallpaperChanger.ini
app_id=$(<"$build/desktop/app-id")
apps=$HOME/.local/share

"$root/scripts/install.sh" --build-dir "$build" >/dev/null || fail "install"

desktop-file-validate "$apps/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$apps/metainfo/$app_id.metainfo.xml" >/dev/null || fail "metainfo"
for size in 16 22 24 32 48 64 128 256; do
  got=$(identify -format '%wx%h' "$apps/icons/hicolor/${size}x$size/apps/$app_id.png")
  [ "$got" = "${size}x$size" ] || fail "icon ${size}x$size is $got"
done
[ -f "$apps/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
exec_line=$(grep -m1 '^Exec=' "$apps/applications/$app_id.desktop")
[ "$exec_line" = "Exec=\"$program_dir/OrvaneWallpaperChanger\"" ] || fail "desktop entry runs $exec_line"

# The installed program, started through its launcher.
session_start --no-tray
program_start "$HOME/.local/bin/orvane-wallpaper-changer"
screenshot "$artefacts/main-window-xvfb.png" "$main"
# Control > Start with the desktop session, its last entry.
autostart=$XDG_CONFIG_HOME/autostart/$app_id.desktop
focus_window "$main" || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
xdotool key Up Return
wait_until 10 test -s "$autostart" || fail "no autostart entry"
desktop-file-validate "$autostart" || fail "the autostart entry does not validate"
exec_line=$(grep '^Exec=' "$autostart")
[ "$exec_line" = "Exec=\"$program_dir/OrvaneWallpaperChanger\" --autostart" ] || fail "the autostart entry runs $exec_line"
# Closing saves the settings (with no tray host here it minimises the window).
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers alt+F4
wait_until 10 test -s "$ini" || fail "no settings file beside the installed executable"
wait_until 10 test -s "$program_dir/OrvaneWallpaperChanger.state" || fail "no state file beside the installed executable"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
session_stop || true

# The session starts the program as its entry says: in the tray, with no window; the tray menu
# removes the entry again.
session_start || fail "no virtual desktop with a tray"
eval "set -- ${exec_line#Exec=}"
"$@" >>"$work/log" 2>&1 &
pid=$!
wait_until 30 tray_icon_of_pid "$pid" || fail "the autostarted program did not appear in the tray"
! window_of_pid "$pid" || fail "the autostarted program shows its window"
click_window "$(tray_icon_of_pid "$pid")" 3
wait_until 10 popup_of_pid "$pid" || fail "a right press did not open the tray menu"
xdotool key Up Up Return
wait_until 10 test ! -e "$autostart" || fail "the tray menu did not remove the autostart entry"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=
session_stop || true

# The user's files survive a second install.
printf '/pictures/a.jpg\r\n' >"$program_dir/Holiday.lst"
printf 'BM' >"$program_dir/OvWallpaperChanger_Tmp_Wallpaper.bmp"
printf 'BM' >"$program_dir/OvWallpaperChanger_Tmp_Wallpaper.monitor-DP-1.bmp"
sums() { (cd "$program_dir" && sha256sum OrvaneWallpaperChanger.ini OrvaneWallpaperChanger.state Holiday.lst OvWallpaperChanger_Tmp_Wallpaper.bmp OvWallpaperChanger_Tmp_Wallpaper.monitor-DP-1.bmp); }
before=$(sums)
"$root/scripts/install.sh" --build-dir "$build" >/dev/null || fail "second install"
[ "$(sums)" = "$before" ] || fail "the second install changed the user's files"

"$root/scripts/uninstall.sh" >/dev/null || fail "uninstall"
left=$(cd "$HOME" && find . -mindepth 1 ! -type d | sort)
expected=$(printf '%s\n' ./.local/share/orvane-wallpaper-changer/Holiday.lst \
  ./.local/share/orvane-wallpaper-changer/OrvaneWallpaperChanger.ini \
  ./.local/share/orvane-wallpaper-changer/OrvaneWallpaperChanger.state \
  ./.local/share/orvane-wallpaper-changer/OvWallpaperChanger_Tmp_Wallpaper.bmp \
  ./.local/share/orvane-wallpaper-changer/OvWallpaperChanger_Tmp_Wallpaper.monitor-DP-1.bmp)
[ "$left" = "$expected" ] || fail "uninstall left: $left"
[ "$(sums)" = "$before" ] || fail "uninstall changed the user's files"

# Purge also takes what a copy in a folder it could not write kept in the XDG folders, and
# says what it removed.
for dir in "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"; do mkdir -p "$dir/orvane-wallpaper-changer"; done
printf '[Main]\r\n' >"$XDG_CONFIG_HOME/orvane-wallpaper-changer/orvane-wallpaper-changer.ini"
printf '/pictures/a.jpg\r\n' >"$XDG_CONFIG_HOME/orvane-wallpaper-changer/Summer.lst"
printf 'state' >"$XDG_STATE_HOME/orvane-wallpaper-changer/orvane-wallpaper-changer.state"
printf 'BM' >"$XDG_CACHE_HOME/orvane-wallpaper-changer/OvWallpaperChanger_Tmp_Wallpaper.monitor-HDMI-1.bmp"
said=$("$root/scripts/uninstall.sh" --purge) || fail "purge"
grep -q "removed the [0-9]* files the program wrote" <<<"$said" && grep -q "monitor-DP-1.bmp$" <<<"$said" &&
  grep -q "/Summer.lst$" <<<"$said" || fail "purge said: $said"
left=$(cd "$HOME" && find . -mindepth 1)
[ -z "$left" ] || fail "purge left: $left"
left=$(find "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME" -path '*orvane-wallpaper-changer*')
[ -z "$left" ] || fail "purge left: $left"
echo "install: ok"
