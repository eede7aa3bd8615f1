#!/usr/bin/env bash
# Writes the README's pictures under docs/pictures again from the programs as
# built now, as `make demo` makes them from the bundled sample: run it (or
# scripts/golden.sh, which runs it) when a change alters them on purpose.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/${BUILD:-build}"
cmake --build "$build" --target hullsect hullfair >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
cp "$top/examples/wigley.csv" .
printf 'wigley.csv\n2\ny\nwigley.OFF\n' | "$build/hullsect/hullsect" >/dev/null
"$build/hullfair/hullfair" wigley.OFF </dev/null >/dev/null
mkdir -p "$top/docs/pictures"
cp wigley-fair.svg "$top/docs/pictures/wigley-fair.svg"
git -C "$top" status --short docs/pictures
