#!/bin/sh
# Runs a Windows program under Wine. Run by root with ORVANE_WINE_USER set, it runs as that user
# instead: root writes through read-only files, which Wine marks only in the file modes, so the
# Windows behaviour of read-only files can only be seen as an ordinary user.
if [ -n "${ORVANE_WINE_USER:-}" ] && [ "$(id -u)" = 0 ]; then
  exec setpriv --reuid="$ORVANE_WINE_USER" --regid="$(id -g "$ORVANE_WINE_USER")" --clear-groups \
    env HOME="$WINEPREFIX" USER="$ORVANE_WINE_USER" "${WINE:-wine}" "$@"
fi
exec "${WINE:-wine}" "$@"
