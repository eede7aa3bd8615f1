#!/usr/bin/env bash
# Runs the programs on the bundled sample data with scripted answers, in a
# scratch folder, and says where the results are.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="$top/${BUILD:-build}"
out="$top/demo-out"
rm -rf "$out"
mkdir -p "$out"
cd "$out"

echo "== hullsect: examples/wigley.csv, bow to the right, saved as wigley.OFF"
cp "$top/examples/wigley.csv" .
printf 'wigley.csv\n2\ny\nwigley.OFF\n' | "$bin/hullsect/hullsect"
echo "hullsect wrote: TEST0.dat TEST4.dat TEST6.off wigley.OFF"
echo "results in $out"
