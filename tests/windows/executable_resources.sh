#!/usr/bin/env bash
# What Explorer and the system's loader read from the executable itself: a window program (no
# console opens with it), its icon at the sizes the shell shows, version information of the
# project's version, and a manifest asking for Windows 10 and 11 behaviour, common controls 6,
# per-monitor DPI awareness, UTF-8 as the code page of every narrow string and long paths.
# Usage: executable_resources.sh EXECUTABLE VERSION
set -uo pipefail
exe=$1
version=$2
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^Subsystem/ { print $2 }')
[ "$subsystem" = 00000002 ] || fail "subsystem $subsystem, not the Windows GUI (2)"

resources=$(x86_64-w64-mingw32-windres --input-format=coff --output-format=rc -i "$exe" 2>&1) ||
  { echo "FAIL: windres cannot read the resources of $exe: $resources" >&2; exit 1; }

# The group icon's elements: "width height colors pad" as octal escapes, 0 standing for 256.
sizes=$(sed -n '/RT_GROUP_ICON/,/^END/ s/^ *"\\\([0-7]*\)\\.*Element no.*/\1/p' <<<"$resources" |
  while read -r octal; do size=$((8#$octal)); echo $((size ? size : 256)); done | sort -n | tr '\n' ' ')
for size in 16 24 32 48 256; do
  [[ " $sizes" == *" $size "* ]] || fail "the icon has no $size pixel picture (it has $sizes)"
done

grep -q "^ *FILEVERSION ${version//./, }, " <<<"$resources" || fail "no FILEVERSION $version"
grep -qF "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" || fail "no ProductVersion $version"

# The manifest as the resource holds it, quotes doubled.
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' <<<"$resources")
for wanted in \
  'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' \
  'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' \
  '>PerMonitorV2</dpiAwareness>' \
  '>UTF-8</activeCodePage>' \
  '>true</longPathAware>' \
  'requestedExecutionLevel level=""asInvoker""'; do
  grep -qF -- "$wanted" <<<"$manifest" || fail "the manifest lacks $wanted"
done

((status)) || echo "PASS: GUI subsystem; icon of ${sizes% } pixels; version $version; the manifest"
exit $status
