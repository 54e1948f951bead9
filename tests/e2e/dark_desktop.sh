#!/usr/bin/env bash
# The program on a GTK desktop that prefers the dark theme, through Qt's GTK platform theme on a
# real X server: every text and tool bar picture measured in the program's own windows (the GUI
# tests' readable-text cases, run there, and again under Plasma's Breeze Dark colour scheme),
# then the real program with a playlist, its Settings dialog and its About box on screen, each
# screenshot dark, with the About box's and the dialog's texts measured on it.
# Usage: dark_desktop.sh PROGRAM GUI_TESTS ARTEFACT_DIR
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"
gui_tests=$2
artefacts=$3
mkdir -p "$artefacts"

program_setup "$1"
convert -size 320x200 gradient:orange-purple "$work/Sunset.png" || fail "no picture"
session_start --no-tray || fail "no virtual desktop"
# What a GTK desktop's appearance settings write when dark is chosen.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=true\n' \
  >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
export QT_QPA_PLATFORMTHEME=gtk3

QT_QPA_PLATFORM=xcb ORVANE_EXPECT_DARK_PALETTE=1 \
  "$gui_tests" --gtest_filter='Palettes/ReadableTextTest.*/Platform' >"$work/gui.log" 2>&1 ||
  { FAIL_LOGS+=("$work/gui.log"); fail "texts measured in the program's windows under the dark theme"; }
grep '^contrast' "$work/gui.log" >"$artefacts/dark-desktop-contrast.txt"
# Plasma in Breeze Dark, as the toolkit reads it from the colour scheme in kdeglobals.
if [ -f /usr/share/color-schemes/BreezeDark.colors ]; then
  mkdir -p "$work/kde"
  cp /usr/share/color-schemes/BreezeDark.colors "$work/kde/kdeglobals"
  env -u QT_QPA_PLATFORMTHEME XDG_CONFIG_HOME="$work/kde" XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true \
    KDE_SESSION_VERSION=5 QT_QPA_PLATFORM=xcb ORVANE_EXPECT_DARK_PALETTE=1 \
    "$gui_tests" --gtest_filter='Palettes/ReadableTextTest.*/Platform' >"$work/gui-breeze.log" 2>&1 ||
    { FAIL_LOGS+=("$work/gui-breeze.log"); fail "texts and tool bar pictures measured under Breeze Dark"; }
  sed 's/^contrast platform/contrast breeze-dark-platform/' "$work/gui-breeze.log" | grep '^contrast' \
    >>"$artefacts/dark-desktop-contrast.txt"
fi

# The most frequent colour of a picture, as RRGGBB.
ground() {
  convert "$1" -format %c histogram:info:- | sort -rn | head -1 | sed 's/.*#\([0-9A-F]\{6\}\).*/\1/'
}
dark() { # RRGGBB: every channel below 0x60
  local c=$1
  (( 16#${c:0:2} < 0x60 && 16#${c:2:2} < 0x60 && 16#${c:4:2} < 0x60 ))
}
# The contrast ratio between a region's most frequent colour and the pixel that stands out most
# on it: FILE X Y W H.
contrast() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 txt:- | awk '
    function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
    function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
    NR > 1 {
      split($2, p, /[(),]/) # "(R,G,B)"
      key = p[2] "," p[3] "," p[4]
      if (++count[key] > best) { best = count[key]; ground = key }
    }
    END {
      split(ground, g, ","); lg = lum(g[1], g[2], g[3]); ratio = 1
      for (key in count) {
        split(key, c, ","); l = lum(c[1], c[2], c[3])
        r = l > lg ? (l + 0.05) / (lg + 0.05) : (lg + 0.05) / (l + 0.05)
        if (r > ratio) ratio = r
      }
      printf "%.2f\n", ratio
    }'
}
readable() { # NAME FILE X Y W H
  local ratio
  ratio=$(contrast "$2" "$3" "$4" "$5" "$6")
  echo "screen $1: $ratio" >>"$artefacts/dark-desktop-contrast.txt"
  awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$1 reads at $ratio:1 on the screen"
}
# A screenshot of the window once it is drawn (an undrawn window is black).
drawn() { screenshot "$1" "$2" && [ "$(ground "$1")" != 000000 ]; }
shown_named() { shown_window_named "$pid" "$1"; }
# The dialog's right-hand pane shows the orange top of the sunset picture: FILE WID.
previewed() {
  local w h
  read -r _ _ w h < <(window_geometry "$2")
  screenshot "$1" "$2" || return 1
  convert "$1" -crop "240x$h+$((w - 240))+0" +repage -depth 8 txt:- | awk '
    NR > 1 { split($2, p, /[(),]/); if (p[2] > 200 && p[3] > 90 && p[3] < 180 && p[4] < 60) n++ }
    END { exit !(n > 400) }'
}
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

program_start
focus_window "$main" || fail "the main window did not take the focus"
xdotool key Insert
wait_until 20 shown_named '^Add image files$' || fail "no add dialog"
dialog=$(shown_named '^Add image files$')
focus_window "$dialog" || fail "the add dialog did not take the focus"
# Into the folder, then the picture's name: the preview beside the list shows it.
xdotool type --delay 20 "$work/"
xdotool key Return
xdotool type --delay 20 "Sunset.png"
wait_until 60 previewed "$work/dialog.png" "$dialog" || fail "the preview did not show the picture"
cp "$work/dialog.png" "$artefacts/dark-desktop-add-dialog.png"
xdotool key Return
wait_until 20 titled "[Untitled: Stopped*]" || fail "the picture was not added: $(xdotool getwindowname "$main")"
wait_until 10 drawn "$work/main.png" "$main" || fail "the window was not drawn"
cp "$work/main.png" "$artefacts/dark-desktop-main.png"
dark "$(ground "$work/main.png")" || fail "the main window is not dark: $(ground "$work/main.png")"

# Control > Settings, the last entry of the menu.
focus_window "$main" || fail "the main window did not take the focus"
xdotool key alt+c
wait_until 10 popups 1 || fail "the Control menu did not open"
xdotool key Up Up Return
wait_until 10 shown_named '^Settings$' || fail "no Settings dialog"
settings=$(shown_named '^Settings$')
wait_until 10 drawn "$work/settings.png" "$settings" || fail "the window was not drawn"
cp "$work/settings.png" "$artefacts/dark-desktop-settings.png"
dark "$(ground "$work/settings.png")" || fail "the Settings dialog is not dark"
# The two links and the interval buttons, at their places in the display group.
readable "Settings link BG" "$work/settings.png" $((8 + 16)) $((8 + 120)) 160 13
readable "Settings link AD" "$work/settings.png" $((8 + 32)) $((8 + 168)) 80 13
readable "Settings interval buttons" "$work/settings.png" $((8 + 104)) $((8 + 16)) 138 22
focus_window "$settings" && xdotool key Escape
wait_until 10 gone "$settings" || fail "Escape did not close the Settings dialog"

focus_window "$main" || fail "the main window did not take the focus"
xdotool key alt+h
wait_until 10 popups 1 || fail "the Help menu did not open"
xdotool key Return
wait_until 10 shown_named '^Info$' || fail "Help > About... showed no box"
box=$(shown_named '^Info$')
wait_until 10 drawn "$work/about.png" "$box" || fail "the window was not drawn"
cp "$work/about.png" "$artefacts/dark-desktop-about.png"
dark "$(ground "$work/about.png")" || fail "the About box is not dark: $(ground "$work/about.png")"
readable "About version" "$work/about.png" $((8 + 88)) $((8 + 36)) 185 16
readable "About homepage link" "$work/about.png" $((8 + 88)) $((8 + 112)) 180 16
readable "About feedback link" "$work/about.png" $((8 + 88)) $((8 + 136)) 180 16
readable "About licence line" "$work/about.png" $((8 + 8)) $((8 + 80)) 260 16
focus_window "$box" && xdotool key Return
wait_until 10 gone "$box" || fail "Enter did not close the About box"
echo "dark desktop: ok"
