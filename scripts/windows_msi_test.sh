#!/usr/bin/env bash
# The installer under wine, in the wine prefix WINEPREFIX: its tables as
# msiinfo reads them back (each program's shortcut starts in the Documents
# of whoever starts it, with its Japanese description; no Change button);
# a quiet install puts the programs into Program Files, the shortcuts into
# the Start menu, the install folder on PATH, .OFF files with hullplot and
# an entry to remove it; the installed converter, found on PATH, takes a
# scripted run in a folder of the installing user's and in a second user's
# Documents (a second account of the same machine: the same prefix, another
# user name) and leaves the Linux build's bytes; a quiet removal takes all
# that away again and leaves the users' files.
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
table() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
# A shortcut's description and working folder, as the shell reads them
# from the .lnk (its string data, after the item list and the link info).
link_field() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
flags = struct.unpack_from("<I", data, 0x14)[0]
at = 0x4C
if flags & 0x1:
    at += 2 + struct.unpack_from("<H", data, at)[0]
if flags & 0x2:
    at += struct.unpack_from("<I", data, at)[0]
fields = {}
for bit, name in ((0x4, "description"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
    if flags & bit:
        count = struct.unpack_from("<H", data, at)[0]
        size = count * 2 if flags & 0x80 else count
        text = data[at + 2 : at + 2 + size]
        fields[name] = (text.decode("utf-16-le") if flags & 0x80 else text.decode("cp1252")).rstrip("\0")
        at += 2 + size
print(fields.get(sys.argv[2], ""))
PY
}
programs=(hullsect ptmerge hullplot hullstat hullslice hullfair)
# The programs' own Japanese descriptions, from their version information.
description() { sed -n "s/^program_resources($1 \"\([^\"]*\)\".*/\1/p" "$top/$1/CMakeLists.txt"; }

echo "== the tables of $(basename "$msi")"
codepage="$(msiinfo export "$msi" _ForceCodepage | tr -d '\r\0' | sed -n 3p | cut -f1)"
[ "$codepage" = 932 ] || fail "the database's code page is not 932: $codepage"
documents="$(table Property | awk -F'\t' '$1 == "UserDocuments" { print $2 }')"
[ "$documents" = '%USERPROFILE%\Documents' ] ||
  fail "the shortcuts' working folder is not each user's Documents: UserDocuments = \"$documents\""
! table Directory | cut -f1 | grep -qx UserDocuments ||
  fail "UserDocuments is a folder of the Directory table: the install would fix it to the installing user's"
table Property | awk -F'\t' '$1 == "ARPNOMODIFY" { v = $2 } END { exit v != "1" }' || fail "no ARPNOMODIFY=1"
for program in "${programs[@]}"; do
  row="$(table Shortcut | awk -F'\t' -v s="$program.lnk" '$1 == s')"
  [ "$(cut -f12 <<<"$row")" = UserDocuments ] || fail "$program's shortcut does not start in UserDocuments: $row"
  [ "$(cut -f7 <<<"$row")" = "$(description "$program")" ] ||
    fail "$program's shortcut's description reads back as \"$(cut -f7 <<<"$row")\", not \"$(description "$program")\""
done

# A quiet removal first, of an install that an earlier test left when it
# stopped halfway; nothing to remove is no failure.
wine msiexec /x "$msi" /qn >/dev/null 2>&1 || true
wineserver -w
path_before="$(path)"

echo "== msiexec /i $(basename "$msi") /qn"
wine msiexec /i "$msi" /qn || fail "the install ended with status $?"
wineserver -w
for f in "${programs[@]/%/.exe}" README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt \
  examples/wigley.csv examples/wigley.obj examples/views/view_a.csv; do
  [ -f "$installed/$f" ] || fail "no $f in Program Files\\hullsect"
done
[ "$(menu_files)" = "README.lnk hullfair.lnk hullplot.lnk hullsect.lnk hullslice.lnk hullstat.lnk ptmerge.lnk " ] ||
  fail "the Start-menu folder holds: $(menu_files)"
# Windows writes the working folder as the table has it, for the shell to
# expand for whoever starts the shortcut; wine's installer writes a working
# folder only for a folder of the Directory table, and so none here. Either
# way no installing user's folder may be in it.
for m in "${menus[@]}"; do
  for program in "${programs[@]}"; do
    [ -f "$m/$program.lnk" ] || continue
    folder="$(link_field "$m/$program.lnk" folder)"
    case "$folder" in
      '' | '%USERPROFILE%\Documents') ;;
      *) fail "$program's shortcut starts in \"$folder\", not in each user's Documents" ;;
    esac
    ! grep -qiF "users\\$user" <(strings -el "$m/$program.lnk") ||
      fail "$program's shortcut holds the installing user's folder"
    [ "$(link_field "$m/$program.lnk" description)" = "$(description "$program")" ] ||
      fail "$program's shortcut's description is \"$(link_field "$m/$program.lnk" description)\""
  done
done
on_path || fail "the install folder is not on PATH: $(key "$environment" /v PATH)"
key 'HKCR\.OFF' /ve | grep -qF hullsect.OffsetsFile || fail ".OFF files are not the installer's file type"
key 'HKCR\hullsect.OffsetsFile\shell\open\command' /ve | grep -qF 'hullplot.exe" "%1"' ||
  fail ".OFF files do not open with hullplot: $(key 'HKCR\hullsect.OffsetsFile\shell\open\command' /ve)"
key "$uninstall" /v DisplayName | grep -qF "hullsect" || fail "no entry to remove it ($uninstall)"
key "$uninstall" /v NoModify | grep -qE 'REG_DWORD +0x1$' || fail "the entry to remove it offers a change"

# The Linux converter's run on the sample, to hold the installed one's to.
linux="$(mktemp -d)"
cp "$top/examples/wigley.csv" "$linux/"
printf 'wigley.csv\r\n2\r\ny\r\nwigley.OFF\r\n' >"$linux/answers.txt"
(cd "$linux" && "$linux_hullsect" <answers.txt >log.txt 2>&1) || fail "the Linux converter failed"
# The installed converter, found on PATH as a command prompt finds it, run
# by RUNNER... in FOLDER (a Linux path) given to the prompt as WHERE.
installed_run() {
  local folder="$1" where="$2"
  shift 2
  cp "$linux/wigley.csv" "$linux/answers.txt" "$folder/"
  (cd "$folder" && "$@" wine cmd /c "cd /d $where && hullsect.exe < answers.txt > log.txt 2>&1") ||
    fail "the installed converter in $where ended with status $?"
  for f in log.txt TEST0.dat TEST4.dat TEST6.off wigley.OFF; do
    cmp -s "$folder/$f" "$linux/$f" || fail "$f in $where is not the Linux build's"
  done
}

echo "== the installed converter from a folder of the user's"
folder="hullsect-install-test"
work="$drive/users/$user/$folder"
rm -rf "$work"
mkdir -p "$work"
installed_run "$work" "C:\\users\\$user\\$folder"

# A second account of the same machine: wine's profile follows the user
# name that its server starts with, so that user logs on once the server of
# the first has ended, and off again before the first is back. From the
# Start menu Windows starts the shortcut in the working folder the table
# gives, expanded for that user; here the prompt of that user expands it,
# and the files must go to that user's Documents, none to the installing
# user's.
second=hullsect-second
echo "== the installed converter for a second user ($second), in the shortcut's working folder"
as_second() { env USER="$second" LOGNAME="$second" "$@"; }
wineserver -w
as_second wine cmd /c "if not exist $documents mkdir $documents" >/dev/null 2>&1 || true
second_documents="$drive/users/$second/Documents"
[ -d "$second_documents" ] || fail "the second user has no Documents folder ($second_documents)"
[ "$(as_second wine cmd /c "echo $documents" 2>/dev/null | tr -d '\r')" = "C:\\users\\$second\\Documents" ] ||
  fail "the shortcuts' working folder is not the second user's Documents for that user"
own_files() { for f in log.txt TEST0.dat TEST4.dat TEST6.off wigley.OFF; do stat -c "%n %Y" "$drive/users/$user/Documents/$f" 2>/dev/null || true; done; }
own_before="$(own_files)"
if [ -d "$second_documents" ]; then
  installed_run "$second_documents" "$documents" as_second
fi
wineserver -w
[ "$(own_files)" = "$own_before" ] ||
  fail "the second user's run wrote into the installing user's Documents"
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
[ -f "$second_documents/wigley.OFF" ] || fail "the removal took the second user's files"
rm -rf "$work" "$drive/users/$second"
[ $failed = 0 ] && echo "== the installer: installed, run and removed"
exit $failed
