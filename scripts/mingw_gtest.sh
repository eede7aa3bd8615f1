#!/usr/bin/env bash
# GoogleTest and GoogleMock for the Windows cross build, from Debian's sources
# (/usr/src/googletest), built with cmake/mingw-w64-x86_64.cmake and
# installed in DIR/googletest-install once: CMake finds it there with
# -DGTest_DIR=DIR/googletest-install/lib/cmake/GTest.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
[ -f "$out/googletest-install/lib/libgmock.a" ] && exit 0
cmake -S /usr/src/googletest -B "$out/googletest" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON -DCMAKE_INSTALL_PREFIX="$out/googletest-install" >/dev/null
cmake --build "$out/googletest" --target install >/dev/null
