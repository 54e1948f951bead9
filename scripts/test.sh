#!/usr/bin/env bash
# Installs what is needed, builds every flavour and runs the whole test suite. Non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1

status=0
run_stage() { # name, command...
  local name=$1; shift
  echo "=== $name"
  if ! "$@"; then echo "=== $name: FAILED"; status=1; fi
}

cores=$(nproc)
# A desktop test runs a whole desktop (shell, panel or compositor) that keeps a core or more busy
# while it starts: a few at a time, one at a time where there are only two cores.
desktop_jobs=$((cores / 4 > 1 ? cores / 4 : 1))

ctest_in() { # build dir, parallel tests, ctest args...
  local dir=$1 jobs=$2; shift 2
  ctest --test-dir "$dir" --output-on-failure --timeout 300 -j "$jobs" "$@"
}

run_stage "format" "$root/scripts/check-format.sh"
run_stage "build (release)" "$root/scripts/build.sh" release
run_stage "tests (release)" ctest_in "$root/build/release" "$cores" -LE desktop
run_stage "tests (release: desktops)" ctest_in "$root/build/release" "$desktop_jobs" -L desktop
run_stage "build (asan)" "$root/scripts/build.sh" asan
ASAN_OPTIONS=detect_leaks=1 run_stage "tests (asan: core and gui)" ctest_in "$root/build/asan" "$cores" -L 'core|gui'
# The desktop appliers' own tests (raw xcb, GLib, D-Bus) against real X, dconf and xfconfd.
ASAN_OPTIONS=detect_leaks=1 run_stage "tests (asan: desktop appliers)" ctest_in "$root/build/asan" "$cores" \
  -R '^desktop_appliers'
# The Debian package, built with the hardening flags, checked, installed and run.
package_test() {
  local deb
  deb=$("$root/scripts/package.sh") && bash "$root/tests/package/package.sh" "$deb"
}
run_stage "package" package_test
# Each parser of outside bytes fuzzed for a fixed short time (ORVANE_FUZZ_SECONDS, 20 by default),
# all at once; scripts/fuzz.sh runs them for longer.
run_stage "build (fuzz)" "$root/scripts/build.sh" fuzz
run_stage "fuzz" ctest_in "$root/build/fuzz" "$cores" -L fuzz
if [ -x "$root/scripts/test-windows.sh" ]; then
  run_stage "tests (windows)" "$root/scripts/test-windows.sh"
fi

if ((status)); then echo "SOME TESTS FAILED"; else echo "ALL TESTS PASSED"; fi
exit $status
