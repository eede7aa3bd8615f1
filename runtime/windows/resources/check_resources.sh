#!/usr/bin/env bash
# Reads the resources back out of a built program with windres (binutils'
# reader of PE resources) and checks what Windows takes from them: the
# version information in Japanese and English, with the version the program
# itself prints; the manifest's privilege level, common controls, DPI
# awareness and supported systems; the icon, whose sizes icoutils (a reader
# of its own) takes out of the .exe: 16, 32 and 48 pixels, and 256 stored
# as a PNG, as Windows keeps its large icons.
#   check_resources.sh WINDRES PROGRAM.exe RUNNER...
# RUNNER... starts a Windows program here (wine).
set -euo pipefail
windres="$1" exe="$2"
shift 2
rc="$("$windres" -i "$exe" -O rc)"
name="$(basename "$exe" .exe)"
printed="$("$@" "$exe" --version | tr -d '\r')"
version="${printed#"$name "}"
failed=0
want() {
  if ! grep -qF -- "$1" <<<"$rc"; then
    echo "$exe: no $2 (no \"$1\" in its resources)" >&2
    failed=1
  fi
}
IFS=. read -ra parts <<<"$version.0.0.0"
want "FILEVERSION ${parts[0]}, ${parts[1]}, ${parts[2]}, ${parts[3]}" "file version matching $printed"
want "VALUE \"ProductVersion\", \"$version\"" "product version $version"
want 'BLOCK "041104B0"' "Japanese version strings"
want 'BLOCK "040904B0"' "English version strings"
want "VALUE \"OriginalFilename\", \"$name.exe\"" "file name"
want 'VALUE "FileDescription", L"' "Japanese description"
want 'RT_MANIFEST' "manifest"
want 'level=""asInvoker""' "asInvoker privilege level"
want 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' "common controls 6"
want 'PerMonitorV2' "per-monitor DPI awareness"
want '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' "Windows 10 and 11 among the supported systems"
want 'Type: group icon' "icon"
# icotool reads a PNG entry only from a file it can seek in.
icon="$(mktemp)"
trap 'rm -f "$icon"' EXIT
wrestool -x -t 14 "$exe" >"$icon"
sizes="$(icotool -l "$icon" | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\).*/\1x\2/p' | tr '\n' ' ')"
if [ "$sizes" != "16x16 32x32 48x48 256x256 " ]; then
  echo "$exe: the icon's sizes are $sizes, not 16, 32, 48 and 256 pixels" >&2
  failed=1
fi
png=""
for name in $(wrestool -l -t 3 "$exe" | sed -n 's/.*--name=\([0-9]*\).*/\1/p'); do
  [ "$(wrestool -x --raw -t 3 -n "$name" "$exe" | head -c 4 | od -An -tx1 | tr -d ' ')" = 89504e47 ] && png="$png$name "
done
if [ "$png" != "4 " ]; then
  echo "$exe: the icon images stored as PNG are \"$png\", not the 256-pixel one alone" >&2
  failed=1
fi
exit $failed
