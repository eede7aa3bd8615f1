#!/usr/bin/env bash
# The Windows package: the six programs (a release build, without symbols),
# with the README, the licence, the third-party notices and the sample data,
# in DIST/hullsect-VERSION-windows-x64.zip. Every file carries
# the last commit's time and the zip no extra fields, so the same sources
# give the same zip.
set -euo pipefail
export TZ=UTC  # the stamps in the zip are local times: one zone for every machine
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
dist="$2"
version="$(sed -n 's/.*kVersion = "\(.*\)";/\1/p' "$top/runtime/command_line.h")"
name="hullsect-$version-windows-x64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage/examples/views" "$dist"

for program in hullsect ptmerge hullplot hullstat hullslice hullfair; do
  cp "$build/$program/$program.exe" "$stage/"
done
# Notepad of every Windows version reads a UTF-8 file with a byte-order mark
# and CR LF line ends as it was meant.
notepad_text() { { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$1"; } >"$2"; }
notepad_text "$top/package/README-windows.txt" "$stage/README.txt"
notepad_text "$top/LICENSE" "$stage/LICENSE.txt"
"$top/scripts/third_party_notices.sh" "$build/package/THIRD-PARTY-NOTICES.txt"
notepad_text "$build/package/THIRD-PARTY-NOTICES.txt" "$stage/THIRD-PARTY-NOTICES.txt"
rm "$build/package/THIRD-PARTY-NOTICES.txt"
cp "$top/examples/wigley.csv" "$top/examples/wigley.obj" "$stage/examples/"
cp "$top/examples/views/"*.csv "$stage/examples/views/"

stamp="$(git -C "$top" log -1 --format=%cd --date=format-local:%Y%m%d%H%M.%S 2>/dev/null || date +%Y%m%d%H%M.%S)"
find "$stage" -exec touch -t "$stamp" {} +
rm -f "$dist/$name.zip"
(cd "$build/package" && find "$name" | LC_ALL=C sort | zip -q -X -D "$dist/$name.zip" -@)
echo "== $dist/$name.zip"
