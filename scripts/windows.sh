#!/usr/bin/env bash
# The Windows build, cross-compiled with cmake/mingw-w64-x86_64.cmake (static,
# and -ffp-contract=off like every build):
#   windows.sh package   the programs, their README, licence and notices and
#                        the sample data in a zip and in an installer (MSI)
#                        in dist/
#   windows.sh test      the portable tests built for Windows and run under
#                        wine, with whole runs of the programs under wine
#                        held to the Linux build's bytes, and the installer
#                        installed, run and removed under wine, quietly and
#                        through its dialogs
#   windows.sh libm      what the Windows runtime's own maths functions get
#                        wrong on the maths table (bench/libm_table.cc)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/${BUILD_WINDOWS:-build-windows}"
linux="$top/${BUILD:-build}"  # the Linux build whose bytes the Windows runs are held to
programs=(hullsect ptmerge hullplot hullstat hullslice hullfair)
case "${1:-}" in
  package | test | libm) ;;
  *)
    echo "usage: windows.sh package|test|libm" >&2
    exit 2
    ;;
esac

"$top/scripts/mingw_gtest.sh" "$out"

# One wine prefix for every run, made before the first test is listed: wine
# would make a missing one on its first run, slowly and noisily. No Mono and
# no Gecko in it, which console programs never use.
prefix="$out/wine"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$1" != package ] && [ ! -f "$prefix/system.reg" ]; then
  echo "== making the wine prefix $prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

# Eigen's headers are the Linux ones: a header-only library, the same for
# every target, outside the cross compiler's own tree.
cmake -S "$top" -B "$out/project" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DGTest_DIR="$out/googletest-install/lib/cmake/GTest" \
  -DEigen3_DIR=/usr/share/eigen3/cmake -DWINE_PREFIX="$prefix" -DWERROR="$([ "${CI:-}" = true ] && echo ON || echo OFF)" >/dev/null

case "$1" in
  package)
    cmake --build "$out/project" -j "${JOBS:-$(nproc)}" --target "${programs[@]}"
    "$top/scripts/windows_zip.sh" "$out/project" "$top/dist"
    "$top/scripts/windows_msi.sh" "$out/project" "$top/dist"
    ;;
  test)
    cmake --build "$out/project" -j "${JOBS:-$(nproc)}"
    # One wine server for all the tests and the whole runs. ctest starts a
    # wine process for every test, many at once; without a server that stays,
    # each one that starts as the server of the ones before shuts down fails
    # in a few milliseconds, before its test has run: a memory-only test
    # failing now and then in 0.02 s, faster than wine starts a program.
    # Its services start here, away from the pipes ctest reads a test by:
    # they stay as long as the server does.
    wineserver -p
    trap 'wineserver -k 2>/dev/null' EXIT
    wine cmd /c exit </dev/null >/dev/null 2>&1
    ctest --test-dir "$out/project" --output-on-failure -j "${JOBS:-$(nproc)}"
    # A Japanese locale for wine, whose ANSI code page follows LC_ALL: 932,
    # the code page of a Japanese command prompt's pipes. Compiled into the
    # build folder, so that the machine needs no locale of its own.
    mkdir -p "$out/locale"
    [ -d "$out/locale/ja_JP.UTF-8" ] || localedef -i ja_JP -f UTF-8 "$out/locale/ja_JP.UTF-8"
    echo "== whole runs of the Windows programs under wine against $linux"
    WINDOWS_PROGRAMS="$out/project" JAPANESE_LOCPATH="$out/locale" "$linux/tests/windows_runs_test"
    # The installer's test waits for the server to end after each msiexec.
    wineserver -k
    trap - EXIT
    "$top/scripts/windows_zip.sh" "$out/project" "$out/dist"
    "$top/scripts/windows_msi.sh" "$out/project" "$out/dist"
    "$top/scripts/windows_msi_test.sh" "$out/dist/"*.msi "$linux/hullsect/hullsect"
    wineserver -w
    xvfb-run -a "$top/scripts/windows_msi_dialogs_test.sh" "$out/dist/"*.msi
    ;;
  libm)
    cmake --build "$out/project" -j "${JOBS:-$(nproc)}" --target libm_table
    wine "$out/project/bench/libm_table.exe" "$top/runtime/maths/testdata/maths_table.txt" \
      "$top/runtime/maths/testdata/stage_arguments.txt"
    ;;
esac
