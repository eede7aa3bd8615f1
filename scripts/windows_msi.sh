#!/usr/bin/env bash
# The Windows installer, DIST/hullsect-VERSION-windows-x64.msi, of the
# folder that windows_zip.sh staged in BUILD/package: package/hullsect.wxs
# built by wixl, with what wixl does not write added by msibuild (the
# install folder put on PATH and taken off again). The same sources give
# the same bytes: the codes come from the version and from the contents,
# and the tools run at the last commit's time.
#   windows_msi.sh BUILD DIST
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
dist="$(cd "$2" && pwd)"
version="$(sed -n 's/.*kVersion = "\(.*\)";/\1/p' "$top/runtime/command_line.h")"
name="hullsect-$version-windows-x64"
msi="$dist/$name.msi"
work="$build/package"
[ -d "$work/$name" ] || { echo "windows_msi.sh: no staged package $work/$name (windows_zip.sh makes it)" >&2; exit 2; }

# A GUID made from a text: the first 128 bits of its SHA-1 as a name-based
# UUID (version 5), so that the same text always gives the same code.
guid() {
  local h
  h="$(printf '%s' "$1" | sha1sum | cut -c1-32)"
  h="${h:0:12}5${h:13:3}$(printf '%x' $(((0x${h:16:1} & 3) | 8)))${h:17:15}"
  echo "${h:0:8}-${h:8:4}-${h:12:4}-${h:16:4}-${h:20:12}" | tr a-f A-F
}
# One product code per version, as a major upgrade wants; one package code
# per content, as Windows Installer wants.
product="$(guid "hullsect product $version")"
package="$(guid "hullsect package $version $(cd "$work" && find "$name" -type f | LC_ALL=C sort | xargs sha1sum | sha1sum)")"
stamp="$(git -C "$top" log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S' 2>/dev/null || date -u '+%Y-%m-%d %H:%M:%S')"
at() { TZ=UTC faketime -f "$stamp" "$@"; }

cp "$top/runtime/windows/resources/program.ico" "$work/program.ico"
# The install folder at the end of the system's PATH while installed.
mkdir -p "$work/tables"
printf 'Environment\tName\tValue\tComponent_\ns72\tl255\tL255\ts72\nEnvironment\tEnvironment\nPATH\t=-*PATH\t[~];[INSTALLDIR]\thullsect.exe\n' \
  >"$work/tables/Environment.idt"
rm -f "$msi"
# wixl takes its file names relative to the folder it runs in.
(cd "$work" && at wixl -a x64 -D Version="$version" -D ProductCode="$product" -D Stage="$name" -D Icon=program.ico \
  -o "$msi" "$top/package/hullsect.wxs")
at msibuild "$msi" -i "$work/tables/Environment.idt" \
  -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('WriteEnvironmentStrings', 5200)" \
  -s "hullsect, ptmerge, hullplot, hullstat, hullslice" "the hullsect and ptmerge developers" "x64;1033" "{$package}"
echo "== $msi"
