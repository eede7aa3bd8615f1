#!/usr/bin/env bash
# Runs the programs on the bundled sample data with scripted answers, each in
# a scratch folder of its own (the converter's checkpoint files have fixed
# names), and says where the results are.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="$top/${BUILD:-build}"
out="$top/demo-out"
rm -rf "$out"
mkdir -p "$out/wigley" "$out/road" "$out/mesh"

echo "== hullsect: examples/wigley.csv, bow to the right, saved as wigley.OFF"
cd "$out/wigley"
cp "$top/examples/wigley.csv" .
printf 'wigley.csv\n2\ny\nwigley.OFF\n' | "$bin/hullsect/hullsect"
echo "hullsect wrote in $out/wigley: TEST0.dat TEST4.dat TEST6.off wigley.OFF"

echo "== ptmerge: the two sample views into one point list"
cd "$out/road"
views="$top/examples/views"
printf '%s\n' "$views/view_a.csv" "$views/view_b.csv" merged.csv | "$bin/ptmerge/ptmerge"

echo "== ptmerge --fit: the tilted view B, by the least-squares fit of the targets"
printf '%s\n' "$views/view_a.csv" "$views/view_b_tilted.csv" merged_fit.csv | "$bin/ptmerge/ptmerge" --fit

echo "== hullsect on the merged list"
printf '%s\n' merged.csv 2 y merged.OFF | "$bin/hullsect/hullsect"
echo "ptmerge and hullsect wrote in $out/road: merged.csv merged_fit.csv TEST0.dat TEST4.dat TEST6.off merged.OFF"

echo "== hullplot: body plans, lines drawings and tables of offsets of both offsets files"
for off in "$out/wigley/wigley.OFF" "$out/road/merged.OFF"; do
  "$bin/hullplot/hullplot" "$off" </dev/null
  echo "body plan: ${off%.*}.svg, lines drawing: ${off%.*}-lines.svg, tables of offsets: ${off%.*}-offsets.csv, ${off%.*}-table.csv,"
  echo "lines for CAD: ${off%.*}-lines.dxf, table sheet: ${off%.*}-offsets.svg"
done

echo "== hullstat: hydrostatics of the sample hull at a draught of 0.2 m"
"$bin/hullstat/hullstat" --draught 0.2 "$out/wigley/wigley.OFF" </dev/null
echo "table: $out/wigley/wigley-hydro.csv, curves of form: $out/wigley/wigley-hydro.svg"
echo "sectional area curve: $out/wigley/wigley-sac.svg, Bonjean curves: $out/wigley/wigley-bonjean.svg"

echo "== hullslice: the sample hull's mesh, examples/wigley.obj, cut at 21 stations into mesh/wigley.OFF"
cp "$top/examples/wigley.obj" "$out/mesh/"
"$bin/hullslice/hullslice" "$out/mesh/wigley.obj" </dev/null
"$bin/hullplot/hullplot" "$out/mesh/wigley.OFF" </dev/null >/dev/null
"$bin/hullstat/hullstat" --draught 0.2 "$out/mesh/wigley.OFF" </dev/null >/dev/null
echo "its body plan and hydrostatics beside it: $out/mesh/wigley.svg, $out/mesh/wigley-hydro.csv"

echo "== hullfair: the sample's offsets faired, beside them"
"$bin/hullfair/hullfair" "$out/wigley/wigley.OFF" </dev/null
echo "faired offsets: $out/wigley/wigley-faired.OFF, each point's deviation: $out/wigley/wigley-fair.csv,"
echo "their curvature combs and deviations: $out/wigley/wigley-fair.svg"

echo "results in $out"
