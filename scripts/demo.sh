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
echo "results in $out"
