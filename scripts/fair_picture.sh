#!/usr/bin/env bash
# Writes the README's picture of hullfair, docs/images/wigley-fair.svg, again
# from the programs as built now, as `make demo` makes it from the bundled
# sample: run it (or scripts/golden.sh, which runs it) when a change alters
# it on purpose.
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
mkdir -p "$top/docs/images"
cp wigley-fair.svg "$top/docs/images/wigley-fair.svg"
git -C "$top" status --short docs/images
