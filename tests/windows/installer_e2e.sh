#!/usr/bin/env bash
# The Windows installer under Wine, as a user without administrator rights runs it: installed
# silently (/S) into the user's programs folder, with its Start-menu entry and its entry among
# the installed programs; started from that Start-menu entry, the program plays; its uninstaller
# (/S) then removes the program, the entry, the shortcut and the start with the session, and
# keeps the user's settings; /PURGE removes those too. The portable zip holds the same program.
# Usage: installer_e2e.sh SETUP ZIP PROBE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$1
zip=$2
probe=$3
work=$(mktemp -d "$(dirname "$setup")/installer.XXXXXX")
source "$here/lib/program.sh"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneWallpaperChanger'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
cleanup() {
  [ -n "${exe:-}" ] && kill $(program_pids) 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
[ -n "${ORVANE_WINE_USER:-}" ] && chown "$ORVANE_WINE_USER" "$work"

key_exists() { "$wine_run" reg query "$1" "${@:2}" >/dev/null 2>&1; }
installed() { [ -f "$exe" ] && [ -f "$shortcut" ] && key_exists "$uninstall_key"; }
removed() { [ ! -e "$exe" ] && [ ! -e "$folder/orvane-decoder.exe" ] && [ ! -e "$folder/Uninstall.exe" ] && [ ! -e "$shortcut" ] && ! key_exists "$uninstall_key"; }

folder="$(unix_folder LOCALAPPDATA)/Programs/Orvane Wallpaper Changer"
exe="$folder/OrvaneWallpaperChanger.exe"
shortcut="$(unix_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Orvane Wallpaper Changer.lnk"
[ -n "$folder" ] && [ "$folder" != "/Programs/Orvane Wallpaper Changer" ] || fail "no folder of the user's local data"
windows_exe=$("$wine_run" winepath -w "$exe" 2>/dev/null | tr -d '\r')

"$wine_run" "$setup" /S >>"$work/log" 2>&1 || fail "the installer exited with $?"
wait_until 30 installed || fail "after /S: program $(ls "$folder" 2>&1), shortcut $(ls "$shortcut" 2>&1)"
"$wine_run" reg query "$uninstall_key" >"$work/entry" 2>&1
for value in 'DisplayName.*Orvane Wallpaper Changer' 'UninstallString.*Uninstall\.exe' 'DisplayIcon.*OrvaneWallpaperChanger\.exe'; do
  grep -q "$value" "$work/entry" || fail "the uninstall entry lacks $value: $(cat "$work/entry")"
done
cmp -s "$exe" <(unzip -p "$zip" "Orvane Wallpaper Changer/OrvaneWallpaperChanger.exe") ||
  fail "the installed program is not the portable zip's"
cmp -s "$folder/orvane-decoder.exe" <(unzip -p "$zip" "Orvane Wallpaper Changer/orvane-decoder.exe") ||
  fail "the installed decoder is not the portable zip's"
echo "ok: /S installs the program, its Start-menu entry and its uninstall entry"

# A list to play, and the start with the session as the program's own option writes it.
convert -size 32x32 xc:'#00FF00' "$work/green.png" || fail "no picture"
printf 'Orvane Wallpaper Changer state 1\nlist Untitled\nentry %s\nend\n' "$(windows_path "$work/green.png")" \
  >"$folder/OrvaneWallpaperChanger.state"
[ -n "${ORVANE_WINE_USER:-}" ] && chown "$ORVANE_WINE_USER" "$folder/OrvaneWallpaperChanger.state"
"$wine_run" reg add "$run_key" /v "Orvane Wallpaper Changer" /d "\"$windows_exe\" --autostart" /f >>"$work/log" 2>&1 ||
  fail "cannot write the Run key"

"$wine_run" start /unix "$shortcut" >>"$work/log" 2>&1 || fail "the Start-menu entry did not start: $?"
wait_until 60 main_window || fail "the main window did not appear"
"$wine_run" "$exe" --play >>"$work/log" 2>&1 || fail "--play exited with $?"
bitmap_written() { bitmap=$(find "$folder" -maxdepth 1 -iname '*.bmp' | head -n1) && [ -s "$bitmap" ]; }
wait_until 20 bitmap_written || fail "no bitmap beside the installed program: $(ls "$folder")"
reported=$("$wine_run" "$probe" | tr -d '\r')
[ "$("$wine_run" winepath -u "$reported" 2>/dev/null)" = "$bitmap" ] || fail "the wallpaper is \"$reported\", not $bitmap"
echo "ok: started from the Start menu, the installed program plays"
exit_program
[ -f "$folder/OrvaneWallpaperChanger.ini" ] || fail "no settings file beside the installed program"

# The uninstaller copies itself away and runs from there: its work is awaited.
"$wine_run" "$folder/Uninstall.exe" /S >>"$work/log" 2>&1 || fail "the uninstaller exited with $?"
wait_until 30 removed || fail "after the uninstaller: $(ls -A "$folder"), shortcut $(ls "$shortcut" 2>&1)"
! key_exists "$run_key" /v "Orvane Wallpaper Changer" || fail "the uninstaller left the Run key's entry"
[ -f "$folder/OrvaneWallpaperChanger.ini" ] && [ -f "$folder/OrvaneWallpaperChanger.state" ] ||
  fail "the uninstaller did not keep the settings: $(ls -A "$folder")"
echo "ok: the uninstaller removes the program, its entries and its start with the session, and keeps the settings"

"$wine_run" "$setup" /S >>"$work/log" 2>&1 || fail "the second install exited with $?"
wait_until 30 installed || fail "the second install did not install"
"$wine_run" "$folder/Uninstall.exe" /S /PURGE >>"$work/log" 2>&1 || fail "the uninstaller exited with $?"
wait_until 30 sh -c "[ ! -e '$folder' ]" || fail "/PURGE left $(ls -A "$folder")"
echo "ok: /PURGE removes the settings and the folder too"
echo "PASS"
