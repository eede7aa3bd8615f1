#!/usr/bin/env bash
# Draws the picture of the stability report in docs/hullstat.md again: the
# published destroyer (DTMB 5415, the golden offsets file of its model
# scaled to its 142 m) in a loading condition at free trim, through the
# hullstat of the build, and the report page drawn by headless Chromium.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/${BUILD:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target hullstat >/dev/null
python3 - "$top/testdata/golden/dtmb5415/dtmb5415.OFF" "$work/dtmb5415.OFF" <<'PY'
import sys
scale = 142 / 5.72  # the model's Lpp to the ship's
lines = open(sys.argv[1]).read().splitlines()
out = []
for i, line in enumerate(lines):
    fields = line.replace(',', ' ').split()
    if i == 1:
        line = ','.join('%.6g' % (float(f) * scale) for f in fields)
    elif i > 2 and len(fields) == 2 and '"' not in line:
        line = ' '.join('%.6g' % (float(f) * scale) for f in fields)
    out.append(line)
open(sys.argv[2], 'w').write('\n'.join(out) + '\n')
PY
(cd "$work" && "$build/hullstat/hullstat" --draught 6.15 --kg 7.55 --lcg 64 --flood-point 20,10.2,12 dtmb5415.OFF)
chromium="$(command -v chromium || command -v chromium-browser)"
root=()
[ "$(id -u)" = 0 ] && root=(--no-sandbox)
"$chromium" --headless --disable-gpu "${root[@]}" --user-data-dir="$work/profile" --hide-scrollbars \
  --force-device-scale-factor=1 --window-size=794,1123 --screenshot="$top/docs/images/stability-report.png" \
  "file://$work/dtmb5415-stability.svg" 2>/dev/null
echo "docs/images/stability-report.png"
