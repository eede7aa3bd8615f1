#!/usr/bin/env bash
# The installer's dialogs under wine, on the screen of DISPLAY (xvfb-run's),
# driven by keys as a user drives them: msiexec /i without /qn shows the
# welcome, whose Escape ends in the word that the install was cancelled,
# with nothing installed and the status of a cancel (1602, of which a
# POSIX status keeps the low byte, 66); Enter installs and the last dialog
# waits for Enter once all is in place; msiexec /i once more says where to
# remove it and changes nothing. A quiet removal ends it. The text of the
# dialogs is not read: which dialog shows is told by what the install has
# done when it shows and by its staying until a key.
#   windows_msi_dialogs_test.sh MSI
set -euo pipefail
msi="$1"
installed="$WINEPREFIX/drive_c/Program Files/hullsect"
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v p="$1" '$1 == p { print $2 }'; }
title="$(property ProductName) のインストール"
uninstall="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$(property ProductCode)"
failed=0
fail() {
  echo "windows_msi_dialogs_test: $*" >&2
  failed=1
}
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
path() { wine reg query "$environment" /v PATH 2>/dev/null | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p'; }
path_before="$(path)"
windows() { xdotool search --name "^$title\$" 2>/dev/null | LC_ALL=C sort | tr '\n' ' ' || true; }
registered() { wine reg query "$uninstall" >/dev/null 2>&1; }
# Waits up to 60 s, while msiexec runs, for CONDITION... to hold while one
# window of the installer stays the same for 2 s: a dialog waiting for a
# key, not the progress bar passing. Prints that window.
settled() {
  local last="" since="" now
  local end=$((SECONDS + 60))
  while [ $SECONDS -lt $end ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    now="$(windows)"
    if [ -n "$now" ] && [ "$now" = "$last" ] && "$@"; then
      [ -n "$since" ] || since="$(date +%s%N)"
      [ $(($(date +%s%N) - since)) -ge 2000000000 ] && { echo "$now"; return 0; }
    else
      since=""
    fi
    last="$now"
    sleep 0.1
  done
  return 1
}
always() { true; }
is_installed() { [ -f "$installed/hullsect.exe" ] && registered; }
is_removed() { [ ! -e "$installed" ] && ! registered; }
key() { xdotool key --clearmodifiers "$1"; }
start() {
  wine msiexec /i "$msi" &
  pid=$!
}
# The status msiexec ended with, once wine is done.
ended() {
  status=0
  wait "$pid" || status=$?
  wineserver -w
}

echo "== msiexec /i $(basename "$msi"): cancelled at the welcome"
start
first="$(settled always)" || fail "no dialog \"$title\" came up"
key Escape
last="$(settled always)" || fail "no word that the install was cancelled"
[ "$last" != "$first" ] || fail "the welcome stayed after Escape"
key Return
ended
[ "$status" = 66 ] || fail "a cancelled install ended with status $status, not 1602's 66"
is_removed || fail "a cancelled install left something installed"

echo "== msiexec /i $(basename "$msi"): installed from the welcome"
start
first="$(settled always)" || fail "no dialog \"$title\" came up"
key Return
last="$(settled is_installed)" || fail "no last dialog waits once the programs are installed"
[ "$last" != "$first" ] || fail "the welcome stayed after Enter"
kill -0 "$pid" 2>/dev/null || fail "msiexec ended without a last dialog"
key Return
ended
[ "$status" = 0 ] || fail "the install ended with status $status"
is_installed || fail "the install did not put the programs in place"

echo "== msiexec /i $(basename "$msi") once more: left as it is"
start
first="$(settled always)" || fail "no dialog \"$title\" came up for the installed product"
key Return
last="$(settled always)" || fail "no word that the product stays installed"
[ "$last" != "$first" ] || fail "the dialog for the installed product stayed after Enter"
key Return
ended
[ "$status" = 66 ] || fail "closing the dialog for the installed product ended with status $status, not 1602's 66"
is_installed || fail "closing the dialog for the installed product took something away"
wine msiexec /x "$msi" /qn || fail "the quiet removal ended with status $?"
wineserver -w
is_removed || fail "the quiet removal left the programs or their entry"
# PATH as it was, without the ';' that wine's installer leaves (as in
# windows_msi_test.sh), for the next install.
wine reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$path_before" /f >/dev/null

[ $failed = 0 ] && echo "== the installer's dialogs: cancelled, installed, and left as it is"
exit $failed
