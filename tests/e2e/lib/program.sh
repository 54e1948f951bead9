# The real program on the virtual desktop of session.sh, run from a folder of its own: it keeps
# its settings, named lists and wallpaper bitmap beside its executable. Source after session.sh.
#
#   program_setup [PROGRAM]   $work: a new folder, with a copy of PROGRAM as
#                             $work/OrvaneWallpaperChanger; the EXIT trap then ends the program
#                             (and the processes in PROGRAM_PIDS), stops the session, removes $work
#   program_start [COMMAND]   starts the copy (or COMMAND), its output in $work/log, and waits
#                             for its main window; sets $pid and $main
#   program_ended             true once $pid has ended
#   titled TEXT               the main window's caption contains TEXT
#   popups N                  at least N menus of the program are open
#   fail MESSAGE              says so with the program's log (and the files in FAIL_LOGS), exit 1

pid=
main=
PROGRAM_PIDS=()
FAIL_LOGS=()

_program_cleanup() {
  local status=$? p
  set +e
  for p in "${PROGRAM_PIDS[@]}" "$pid"; do
    [ -n "$p" ] && kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
  done
  session_stop
  rm -rf "$work"
  exit "$status"
}

program_setup() {
  work=$(mktemp -d)
  trap _program_cleanup EXIT
  if [ -n "${1:-}" ]; then
    cp "$1" "$work/OrvaneWallpaperChanger"
  fi
}

fail() {
  echo "FAIL: $*" >&2
  cat "$work/log" "${FAIL_LOGS[@]}" >&2 2>/dev/null
  exit 1
}

program_start() {
  "${1:-$work/OrvaneWallpaperChanger}" >>"$work/log" 2>&1 &
  pid=$!
  wait_until 30 window_of_pid "$pid" || fail "the main window did not appear"
  main=$(window_of_pid "$pid")
}

program_ended() {
  ! kill -0 "$pid" 2>/dev/null
}

titled() {
  xdotool getwindowname "$main" | grep -qF -- "$1"
}

popups() {
  local wid n=0
  for wid in $(xdotool search --pid "$pid" 2>/dev/null); do
    menu_window "$wid" && n=$((n + 1))
  done
  (( n >= $1 ))
}
