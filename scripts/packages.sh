#!/usr/bin/env bash
# Checks that the Debian packages of .ci/packages (what the build and the
# tests need) are installed, and those of .ci/packages-NAME for each NAME
# given (`packages.sh windows` for the Windows build). Missing ones are
# installed with apt-get when run as root; otherwise it stops with the line
# to run. Silent when nothing is missing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
lists=("$top/.ci/packages")
for name in "$@"; do
  [ -f "$top/.ci/packages-$name" ] || { echo "packages.sh: no list .ci/packages-$name" >&2; exit 2; }
  lists+=("$top/.ci/packages-$name")
done
mapfile -t wanted < <(cat "${lists[@]}" | grep -v '^[[:space:]]*\(#\|$\)')

if ! command -v dpkg-query >/dev/null; then
  echo "packages.sh: not a Debian system; install the equivalents of ${lists[*]#$top/} yourself" >&2
  exit 0
fi
# One query for the whole list. The second letter of the status is "i" for an
# installed package (held or not); unknown names give no line at all.
installed="$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null |
  awk 'substr($1, 2, 1) == "i" { print $2 }' || true)"
missing=()
for pkg in "${wanted[@]}"; do
  grep -qxF "$pkg" <<<"$installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "The build needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "Install them with" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  echo "then run the command again." >&2
  exit 1
fi
echo "== installing the Debian packages the build needs: ${missing[*]}"
apt-get -q update
DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends "${missing[@]}"
