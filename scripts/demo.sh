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

echo "== hullsect (spine)"
printf '' | "$bin/hullsect/hullsect"

echo "== ptmerge: the two sample views into one point list"
views="$top/examples/views"
printf '%s\n' "$views/view_a.csv" "$views/view_b.csv" merged.csv | "$bin/ptmerge/ptmerge"

echo "== hullsect on the merged list"
printf '%s\n' merged.csv 2 y merged.OFF | "$bin/hullsect/hullsect"

# The body plan of the demo's offsets file, once the converter has saved one.
shopt -s nullglob
for off in "$out"/*.OFF; do
  echo "== hullplot"
  "$bin/hullplot/hullplot" "$off" </dev/null
  echo "body plan: ${off%.*}.svg"
done
shopt -u nullglob

echo "results in $out"
