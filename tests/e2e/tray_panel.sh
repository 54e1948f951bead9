#!/usr/bin/env bash
# The real program with xfce4-panel's notification area, a StatusNotifierItem host that starts
# after the program: closing before it runs minimises the window, closing once it runs hides the
# window to the panel; a click on the icon brings the window back, the item's ContextMenu call
# opens the program's menu at the pointer, a right click opens the program's own menu as the
# panel draws it, whose Exit ends the program. The item names the program by its readable name.
# Usage: tray_panel.sh PROGRAM ARTEFACT_DIR
set -uo pipefail
source "$(dirname "$0")/lib/start.sh"
source "$here/lib/panel.sh"

minimised() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
shown() { ! minimised "$1" && xwininfo -id "$1" | grep -q IsViewable; }
window_hidden() { ! xwininfo -id "$1" | grep -q IsViewable; }
without_panel_icon() { ! panel_icon_centre; }
menu_ready() { menu=$(shown_menu) && menu_drawn "$menu"; }

program_setup "$1"
mkdir -p "$2"
session_start --no-tray || fail "no virtual desktop"
program_start
wid=$main

close_window "$wid" || fail "the window did not take the focus"
wait_until 20 minimised "$wid" || fail "closing without a tray host did not minimise the window"

panel_start || fail "xfce4-panel did not start"
xdotool windowactivate "$wid" 2>/dev/null
wait_until 20 shown "$wid" || fail "the minimised window did not come back"
close_window "$wid" || fail "the window did not take the focus"
wait_until 20 window_hidden "$wid" || fail "closing with the panel running did not hide the window"
wait_until 20 panel_icon_centre || fail "the panel shows no icon of the program"
# What every StatusNotifierItem host reads: the item names its menu, whose entries are the program's.
item=$(gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
  --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems |
  grep -o "'[^']*/[^']*'" | head -n1 | tr -d "'")
[ -n "$item" ] || fail "no StatusNotifierItem is registered"
menu_path=$(gdbus call --session --dest "${item%%/*}" --object-path "/${item#*/}" \
  --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu | grep -o "'/[^']*'" | tr -d "'")
[ -n "$menu_path" ] && [ "$menu_path" != /NO_DBUSMENU ] || fail "the item offers no menu (Menu=$menu_path)"
# The host names the item by its title: the program's name as its window shows it.
title=$(gdbus call --session --dest "${item%%/*}" --object-path "/${item#*/}" \
  --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Title)
[ "$title" = "(<'Orvane Wallpaper Changer'>,)" ] || fail "the item's title reads $title"
layout=$(gdbus call --session --dest "${item%%/*}" --object-path "$menu_path" \
  --method com.canonical.dbusmenu.GetLayout 0 -- -1 '@as []')
# Labels as the menu exports them, "_" before the access key.
for entry in '_Show Program' _Play P_ause S_top E_xit; do
  grep -q "'label': <'$entry'>" <<<"$layout" || fail "the exported menu lacks $entry: $layout"
done

read -r x y < <(panel_icon_centre)
move_pointer "$x" "$y" && xdotool click 1
wait_until 20 shown "$wid" || fail "a click on the panel's icon did not bring the window back"
wait_until 20 without_panel_icon || fail "the icon stayed in the panel after showing the window"

close_window "$wid" || fail "the window did not take the focus"
wait_until 20 panel_icon_centre || fail "no icon in the panel after the second close"
read -r x y < <(panel_icon_centre)
# A host that draws no menu of its own asks the item for its context menu: the program opens its
# own, at the pointer.
move_pointer "$x" "$y"
gdbus call --session --dest "${item%%/*}" --object-path "/${item#*/}" \
  --method org.kde.StatusNotifierItem.ContextMenu "$x" "$y" >/dev/null || fail "the item refused ContextMenu"
own_menu_ready() { menu=$(popup_of_pid "$pid") && menu_drawn "$menu"; }
wait_until 20 own_menu_ready || fail "ContextMenu opened no menu of the program"
read -r mx my mw mh < <(window_geometry "$menu")
# At the pointer: beside it, or as close as the work area lets it come (not over the panel).
(( x >= mx - 32 && x <= mx + mw + 32 && y >= my - 32 && y <= my + mh + 32 )) ||
  fail "ContextMenu's menu opened at ${mw}x$mh+$mx+$my, away from the pointer at $x,$y"
xdotool key Escape
own_menu_closed() { ! popup_of_pid "$pid"; }
wait_until 20 own_menu_closed || fail "Escape did not close the program's menu"
window_hidden "$wid" || fail "ContextMenu showed the window"
move_pointer "$x" "$y" && xdotool click 3
wait_until 20 menu_ready || fail "a right click on the panel's icon opened no menu"
screenshot "$2/panel-tray-menu.png"
# The program's menu ends with Exit; the panel's own menu has no entry that would end it.
read -r mx my mw mh < <(window_geometry "$menu")
move_pointer $((mx + mw / 2)) $((my + mh - 10)) && xdotool click 1
wait_until 20 program_ended || fail "Exit from the panel's menu did not end the program"
wait "$pid"; status=$?
(( status == 0 )) || fail "the program ended with status $status"
echo "PASS"
