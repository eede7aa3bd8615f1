#!/usr/bin/env bash
# The Windows installer, DIST/hullsect-VERSION-windows-x64.msi, of the
# folder that windows_zip.sh staged in BUILD/package: package/hullsect.wxs
# built by wixl, with what wixl does not write added by msibuild: the
# install folder put on PATH and taken off again, the code page 932 of the
# database's strings and the shortcuts' Japanese descriptions, the same as
# the programs' own (program_resources in each CMakeLists.txt), and the
# dialogs of an install with the full UI (package/dialogs). The same
# sources give the same bytes: the codes come from the version and from the
# contents, and the tools run at the last commit's time.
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
# Text outside ASCII needs a code page of the database's own: without one
# wixl and msibuild drop it. 932 holds Japanese and ASCII alike.
printf '\r\n\r\n932\t_ForceCodepage\r\n' >"$work/tables/_ForceCodepage.idt"
descriptions=()
for program in hullsect ptmerge hullplot hullstat hullslice hullfair; do
  text="$(sed -n "s/^program_resources($program \"\([^\"']*\)\".*/\1/p" "$top/$program/CMakeLists.txt")"
  [ -n "$text" ] || { echo "windows_msi.sh: no Japanese description in $program/CMakeLists.txt" >&2; exit 2; }
  descriptions+=(-q "UPDATE Shortcut SET Description = '$text' WHERE Shortcut = '$program.lnk'")
done
descriptions+=(-q "UPDATE Shortcut SET Description = '使い方の説明 (日本語と英語)' WHERE Shortcut = 'README.lnk'")
# The dialogs, for msiexec /i without /qn or a double-click: a welcome
# with the install folder and Install (with the administrator's shield) or
# Cancel; once installed, where to remove it (Settings > Apps, whose entry
# has no Change: ARPNOMODIFY) and Close instead; a progress bar with the
# action under way; and a last word on how the install, a removal, a
# cancel or a failure ended. Their tables are package/dialogs/*.idt; the system's UI
# font DefaultFont (Yu Gothic UI, a font of Windows 10 and 11) shows the
# Japanese text.
dialogs=()
for t in Dialog Control ControlEvent ControlCondition EventMapping TextStyle; do
  dialogs+=(-i "$top/package/dialogs/$t.idt")
done
ui_step() { dialogs+=(-q "INSERT INTO InstallUISequence (Action, Condition, Sequence) VALUES ('$1', '$2', $3)"); }
ui_step WelcomeDlg 'NOT Installed' 1230
ui_step MaintenanceDlg 'Installed AND NOT REMOVE' 1250
ui_step ProgressDlg '' 1280
ui_step ExitDlg '' -1
ui_step UserExitDlg '' -2
ui_step FatalErrorDlg '' -3
dialogs+=(-q "INSERT INTO Property (Property, Value) VALUES ('DefaultUIFont', 'DefaultFont')")
rm -f "$msi"
# wixl takes its file names relative to the folder it runs in.
(cd "$work" && at wixl -a x64 -D Version="$version" -D ProductCode="$product" -D Stage="$name" -D Icon=program.ico \
  -o "$msi" "$top/package/hullsect.wxs")
at msibuild "$msi" -i "$work/tables/_ForceCodepage.idt"
at msibuild "$msi" -i "$work/tables/Environment.idt" \
  -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('WriteEnvironmentStrings', 5200)" \
  "${descriptions[@]}" "${dialogs[@]}" \
  -s "hullsect, ptmerge, hullplot, hullstat, hullslice, hullfair" "the hullsect and ptmerge developers" "x64;1041" "{$package}"
echo "== $msi"
