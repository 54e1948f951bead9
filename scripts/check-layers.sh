#!/usr/bin/env bash
# Fails when the program's code includes a header of a folder above its own. The folders, from
# the top: app/ wires the subsystems; playlist/, wallpaper/ and settings/ are the subsystems, each
# using only those after it; ui/ is the windows and the dialog seam, which know no subsystem;
# graphics/ reads pictures; utils/ is the routines under everything. A folder's own subfolders
# (posix/, win32/, jpeg/, desktop/) belong to it. Usage: check-layers.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
layers=(app playlist wallpaper settings ui graphics utils)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

mapfile -t files < <(git ls-files -- "${layers[@]/%//*.cpp}" "${layers[@]/%//*.h}")
upward=0
for file in "${files[@]}"; do
  own=${file%%/*}
  while IFS= read -r line; do
    number=${line%%:*}
    header=${line#*:}
    header=${header#*\"}
    header=${header%\"*}
    [[ $header == */* ]] || continue # a generated file beside the source
    folder=${header%%/*}
    if [ -z "${rank[$folder]+set}" ]; then
      echo "$file:$number: includes \"$header\", outside the program's folders"
      upward=$((upward + 1))
    elif ((rank[$folder] < rank[$own])); then
      echo "$file:$number: $own/ includes \"$header\" from $folder/, above it"
      upward=$((upward + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done
if ((upward > 0)); then
  echo "layers: $upward includes go up the order ${layers[*]}"
  exit 1
fi
echo "layers: ${#files[@]} files keep the order ${layers[*]}"
