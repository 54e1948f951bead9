#!/usr/bin/env bash
# Makes the Windows packages from the cross build and prints their paths: the per-user installer
# (NSIS) and the portable zip, both holding the stripped program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build-windows.sh" >/dev/null
ls "$root"/build/windows/packages/OrvaneWallpaperChanger-*-setup.exe "$root"/build/windows/packages/OrvaneWallpaperChanger-*-portable.zip
