#!/usr/bin/env bash
# Builds the fuzz targets and runs each for longer than the test command does, all at once.
# Usage: fuzz.sh [SECONDS (default 3600)] [ctest -R regex of targets, e.g. 'jpeg']
# What they find is kept in build/fuzz/fuzz/NAME/ for the next run; a crash leaves its input as
# build/fuzz/fuzz/NAME-crash-*, to become a corpus file and a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-3600}
ORVANE_FUZZ_SECONDS=$seconds "$root/scripts/build.sh" fuzz
status=0
ctest --test-dir "$root/build/fuzz" -L fuzz -R "${2:-.}" -j "$(nproc)" --timeout $((seconds + 600)) \
  --output-on-failure || status=$?
# The next build of the flavour goes back to the test command's time.
"$root/scripts/build.sh" fuzz >/dev/null
exit $status
