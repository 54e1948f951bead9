#!/usr/bin/env bash
# Cross-builds the whole program with MinGW against the Windows toolkit (built once into a cache
# by build-windows-qt.sh) into build/windows: the program, its tests, the portable zip and the
# installer. Non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/windows"

qt=$("$root/scripts/build-windows-qt.sh" | tail -n1) && [ -d "$qt" ] || { echo "no Windows toolkit" >&2; exit 1; }
# RelWithDebInfo: in Release MinGW g++ 12 reports a false -Wrestrict in its own char_traits.h.
# Without debug information: the objects and the executables are smaller and link faster.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-as-user.sh" -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_WERROR=ON >/dev/null || exit 1
cmake --build "$dir" --parallel "$(nproc)"
