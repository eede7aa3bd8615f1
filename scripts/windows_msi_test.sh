#!/usr/bin/env bash
# The installer under wine, in the wine prefix WINEPREFIX: a quiet install
# puts the programs into Program Files, the shortcuts into the Start menu
# (starting in Documents), the install folder on PATH, .OFF files with
# hullplot and an entry to remove it; the installed converter, found on
# PATH from a folder of the user's, takes a scripted run there and leaves
# the Linux build's bytes; a quiet removal takes all that away again and
# leaves the user's files.
#   windows_msi_test.sh MSI LINUX_HULLSECT
set -euo pipefail
msi="$1"
linux_hullsect="$(realpath "$2")"
top="$(cd "$(dirname "$0")/.." && pwd)"
drive="$WINEPREFIX/drive_c"
installed="$drive/Program Files/hullsect"
user="$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')"
# Where the Start-menu folder goes: the machine's, as on Windows; wine's
# installer resolves it in the user's profile even for a per-machine
# install.
menus=("$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/hullsect"
  "$drive/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/hullsect")
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
product="$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }')"
uninstall="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
failed=0
fail() {
  echo "windows_msi_test: $*" >&2
  failed=1
}
key() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }
there() { wine reg query "$1" >/dev/null 2>&1; }
path() { key "$environment" /v PATH | sed -n 's/^ *PATH *REG_[A-Z_]* *//p'; }
on_path() { path | grep -qiF 'C:\Program Files\hullsect'; }
menu_files() { for m in "${menus[@]}"; do [ -d "$m" ] && (cd "$m" && ls); done | LC_ALL=C sort | tr '\n' ' '; }

# A quiet removal first, of an install that an earlier test left when it
# stopped halfway; nothing to remove is no failure.
wine msiexec /x "$msi" /qn >/dev/null 2>&1 || true
wineserver -w
path_before="$(path)"

echo "== msiexec /i $(basename "$msi") /qn"
wine msiexec /i "$msi" /qn || fail "the install ended with status $?"
wineserver -w
for f in hullsect.exe ptmerge.exe hullplot.exe hullstat.exe hullslice.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt \
  examples/wigley.csv examples/wigley.obj examples/views/view_a.csv; do
  [ -f "$installed/$f" ] || fail "no $f in Program Files\\hullsect"
done
[ "$(menu_files)" = "README.lnk hullplot.lnk hullsect.lnk hullslice.lnk hullstat.lnk ptmerge.lnk " ] ||
  fail "the Start-menu folder holds: $(menu_files)"
for m in "${menus[@]}"; do
  [ -f "$m/hullsect.lnk" ] || continue
  strings -el "$m/hullsect.lnk" | grep -qxF "C:\\users\\$user\\Documents\\" ||
    fail "the converter's shortcut does not start in the user's Documents folder"
done
on_path || fail "the install folder is not on PATH: $(key "$environment" /v PATH)"
key 'HKCR\.OFF' /ve | grep -qF hullsect.OffsetsFile || fail ".OFF files are not the installer's file type"
key 'HKCR\hullsect.OffsetsFile\shell\open\command' /ve | grep -qF 'hullplot.exe" "%1"' ||
  fail ".OFF files do not open with hullplot: $(key 'HKCR\hullsect.OffsetsFile\shell\open\command' /ve)"
key "$uninstall" /v DisplayName | grep -qF "hullsect" || fail "no entry to remove it ($uninstall)"

echo "== the installed converter from a folder of the user's"
folder="hullsect-install-test"
work="$drive/users/$user/$folder"
linux="$(mktemp -d)"
rm -rf "$work"
mkdir -p "$work"
for here in "$work" "$linux"; do
  cp "$top/examples/wigley.csv" "$here/"
  printf 'wigley.csv\r\n2\r\ny\r\nwigley.OFF\r\n' >"$here/answers.txt"
done
(cd "$linux" && "$linux_hullsect" <answers.txt >log.txt 2>&1) || fail "the Linux converter failed"
# Found on PATH, as a command prompt finds it.
(cd "$work" && wine cmd /c "cd /d C:\\users\\$user\\$folder && hullsect.exe < answers.txt > log.txt 2>&1") ||
  fail "the installed converter ended with status $?"
for f in log.txt TEST0.dat TEST4.dat TEST6.off wigley.OFF; do
  cmp -s "$work/$f" "$linux/$f" || fail "$f in the user's folder is not the Linux build's"
done
rm -rf "$linux"

echo "== msiexec /x $(basename "$msi") /qn"
wine msiexec /x "$msi" /qn || fail "the removal ended with status $?"
wineserver -w
[ ! -e "$installed" ] || fail "Program Files\\hullsect is still there: $(ls "$installed")"
[ -z "$(menu_files)" ] || fail "the Start-menu folder is still there: $(menu_files)"
# Wine's installer leaves the ';' it put before the folder: without it PATH
# must be as it was, and it is put back so for the next install (wine's
# command prompt finds nothing past a run of empty entries).
[ "$(path | sed 's/;*$//')" = "$path_before" ] || fail "PATH is not as before the install: $(path)"
wine reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$path_before" /f >/dev/null
! there 'HKCR\.OFF' || fail ".OFF files still have the installer's file type"
! there "$uninstall" || fail "the entry to remove it is still there"
[ -f "$work/wigley.OFF" ] || fail "the removal took the user's files"
rm -rf "$work"
[ $failed = 0 ] && echo "== the installer: installed, run and removed"
exit $failed
