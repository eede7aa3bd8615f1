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

echo "== ptmerge --fit: the tilted view B, by the least-squares fit of the targets"
printf '%s\n' "$views/view_a.csv" "$views/view_b_tilted.csv" merged_fit.csv | "$bin/ptmerge/ptmerge" --fit

echo "== hullsect on the merged list"
printf '%s\n' merged.csv 2 y merged.OFF | "$bin/hullsect/hullsect"
echo "results in $out"
