#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need (scripts/packages.txt:
# one package a line; "+recommends" after a name installs its recommended packages as well).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
plain=()
with_recommends=()
while read -r name flag; do
  case "$name" in ''|'#'*) continue ;; esac
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' && continue
  if [ "${flag:-}" = "+recommends" ]; then with_recommends+=("$name"); else plain+=("$name"); fi
done <"$here/packages.txt"
if ((${#plain[@]} + ${#with_recommends[@]})); then
  echo "Installing: ${plain[*]} ${with_recommends[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  if ((${#plain[@]})); then "${apt[@]}" --no-install-recommends "${plain[@]}"; fi
  if ((${#with_recommends[@]})); then "${apt[@]}" "${with_recommends[@]}"; fi
fi
