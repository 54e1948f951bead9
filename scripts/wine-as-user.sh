#!/bin/sh
# Runs a Windows program under Wine. Run by root with ORVANE_WINE_USER set, it runs as that user
# instead: root writes through read-only files, which Wine marks only in the file modes, so the
# Windows behaviour of read-only files can only be seen as an ordinary user.
run() {
  if [ -n "${ORVANE_WINE_USER:-}" ] && [ "$(id -u)" = 0 ]; then
    setpriv --reuid="$ORVANE_WINE_USER" --regid="$(id -g "$ORVANE_WINE_USER")" --clear-groups \
      env HOME="$WINEPREFIX" USER="$ORVANE_WINE_USER" "${WINE:-wine}" "$@"
  else
    "${WINE:-wine}" "$@"
  fi
}
# Now and then, with many programs starting at once, Wine's own start fails silently within a few
# milliseconds, long before a program of ours could run a line (they take over half a second to
# reach main here). Such a start is tried once more; a program that fails later is never rerun.
started=$(date +%s%N)
run "$@"
status=$?
if [ "$status" -ne 0 ] && [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 100 ]; then
  echo "wine-as-user: Wine's start failed ($status) at once; starting again" >&2
  run "$@"
  status=$?
fi
exit $status
