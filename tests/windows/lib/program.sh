# Shared by the Windows end-to-end tests: the real program under Wine in the environment
# scripts/test-windows.sh makes (its prefix, its X display without a window manager, Wine's
# desktop already up). The sourcing script sets `exe` (the program's path) and `work` (a folder
# of its own, holding `log`).
wine_run="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/scripts/wine-as-user.sh"

fail() {
  echo "FAIL: $*" >&2
  cat "$work/log" >&2 2>/dev/null
  exit 1
}

wait_until() { # seconds, command...
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@" >/dev/null 2>&1; do
    (($(date +%s%N) < deadline)) || return 1
    sleep 0.05
  done
}

windows_path() { echo "Z:${1//\//\\}"; }

# The program's Wine processes (started through start.exe, they are not the script's children),
# found by the Windows path of `exe`: `windows_exe` where the script sets it, else its Z: path.
program_pids() {
  local p name=${windows_exe:-$(windows_path "$exe")}
  for p in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$p/cmdline" | head -n1 | grep -qiF "$name" && echo "${p#/proc/}"
  done
}

# The program's shown X windows: its main window first, then its menus.
shown() { xdotool search --onlyvisible --classname '^orvanewallpaperchanger\.exe$' 2>/dev/null; }
main_window() { xdotool search --onlyvisible --name '^Orvane Wallpaper Changer' 2>/dev/null | head -n1; }
popups() { (($(shown | wc -l) >= $1 + 1)); }
no_popups() { (($(shown | wc -l) <= 1)); }
hidden() { ! xdotool search --onlyvisible --name '^Orvane Wallpaper Changer' >/dev/null 2>&1; }
caption() { xdotool getwindowname "$main" 2>/dev/null; }
titled() { caption | grep -qF -- "$1"; }
focus() { # Without a window manager the X input focus is set directly; Wine activates the window.
  xdotool windowfocus "$main" 2>/dev/null
  wait_until 10 sh -c "[ \"\$(xdotool getwindowfocus)\" = $main ]"
}

# File, then Open (after New), then the first named list (after From file...): NAME.
open_first_named_list() {
  focus || fail "the main window did not take the focus"
  xdotool key alt+f
  wait_until 10 popups 1 || fail "the File menu did not open"
  xdotool key Down Right
  wait_until 10 popups 2 || fail "the Open submenu did not open"
  xdotool key Down Return
  wait_until 20 titled "[$1: Stopped]" || fail "File > Open did not open $1: $(caption)"
}

unix_folder() { # the user's folder named by a Windows environment variable
  local windows
  # On a busy machine Wine's start of cmd fails now and then ("ShellExecuteEx failed"), its
  # message in place of the folder: a start that gave no Windows path is tried once more.
  windows=$("$wine_run" cmd /c echo "%$1%" | tr -d '\r')
  [[ $windows =~ ^[A-Za-z]:\\ ]] || windows=$("$wine_run" cmd /c echo "%$1%" | tr -d '\r')
  "$wine_run" winepath -u "$windows" 2>/dev/null
}

no_program() { [ -z "$(program_pids)" ]; }

# Exit from the keyboard; waits for the program to end.
exit_program() {
  main=$(main_window)
  focus || fail "the main window did not take the focus"
  xdotool key ctrl+q
  wait_until 20 no_program || fail "Exit did not end the program"
}
