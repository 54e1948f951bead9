# The real program's icon on a desktop's own panel (GNOME Shell's top bar, Plasma's system tray),
# clicked with a real pointer (XTEST) and read back from the screen. Source after desktop-lib.sh,
# once the desktop runs; the test sets
#
#   TRAY_ICON    a function printing "X Y" of the program's icon on the screen, false while the
#                panel shows none
#   TRAY_MENU    a function printing the window of the menu a right click opened, false while
#                none is drawn
#
#   expect_tray_round_trip ARTEFACT-DIR NAME
#                starts the program with no settings; Alt+F4 hides it to the panel, a left click
#                on the icon brings it back; a right click opens the program's menu, whose first
#                entry (Show Program) brings the window back and whose last (Exit) ends the
#                program. Screenshots NAME-panel.png and NAME-menu.png go to ARTEFACT-DIR.

# Hidden, not minimised: the window manager keeps no iconic state for it.
_tray_hidden() { ! xwininfo -id "$main" | grep -q IsViewable && ! xprop -id "$main" WM_STATE | grep -q Iconic; }
_tray_shown() { xwininfo -id "$main" | grep -q IsViewable; }
_tray_no_icon() { ! "$TRAY_ICON"; }
_tray_menu_open() { "$TRAY_MENU" >/dev/null; }

_tray_close() {
  desktop_keys alt+F4 &&
    _program_step 20 _tray_hidden "Alt+F4 did not hide the window to the panel" &&
    _program_step 20 "$TRAY_ICON" "the panel shows no icon of the program" &&
    read -r _tray_x _tray_y < <("$TRAY_ICON")
}

_tray_show_by() { # WHAT
  _program_step 20 _tray_shown "$1 did not bring the window back" &&
    _program_step 20 _tray_no_icon "the icon stayed on the panel after $1 showed the window" &&
    _program_step 20 _program_focused "$1 brought the window back without the focus"
}

_tray_right_click() {
  move_pointer "$_tray_x" "$_tray_y" && xdotool click 3 &&
    _program_step 20 _tray_menu_open "a right click on the icon opened no menu" &&
    read -r _tray_mx _tray_my _tray_mw _tray_mh < <(window_geometry "$("$TRAY_MENU")")
}

expect_tray_round_trip() { # ARTEFACT-DIR NAME
  mkdir -p "$1" "$work/program" && cp "$program" "$work/program/OrvaneWallpaperChanger" || return 1
  DESKTOP_WIDTH=$width DESKTOP_HEIGHT=$height DESKTOP_SHOT=x_screenshot
  desktop_program_start "$work/program" || return 1

  _tray_close || return 1
  x_screenshot "$1/$2-panel.png"
  move_pointer "$_tray_x" "$_tray_y" && xdotool click 1
  _tray_show_by "a left click on the icon" || return 1
  echo "ok: a left click on the icon shows the window"

  _tray_close && _tray_right_click || return 1
  x_screenshot "$1/$2-menu.png"
  if _tray_shown; then echo "FAIL: the right click showed the window"; return 1; fi
  # Show Program is the menu's first entry, Exit its last.
  move_pointer $((_tray_mx + _tray_mw / 2)) $((_tray_my + 14)) && xdotool click 1
  _tray_show_by "Show Program from the menu" || return 1
  echo "ok: a right click opens the program's menu; its Show Program shows the window"

  _tray_close && _tray_right_click || return 1
  move_pointer $((_tray_mx + _tray_mw / 2)) $((_tray_my + _tray_mh - 10)) && xdotool click 1
  _program_step 20 program_ended "Exit from the menu did not end the program" || return 1
  if ! wait "$pid"; then echo "FAIL: the program ended with a failure"; return 1; fi
  echo "ok: Exit from the menu ends the program"
}
