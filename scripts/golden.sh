#!/usr/bin/env bash
# Writes testdata/golden again from the programs as built now: run it when a
# change alters an output on purpose, then read `git diff testdata/golden`
# and commit it with the change. The golden-output test compares against it.
# The README's picture of hullfair (docs/images, scripts/fair_picture.sh) is
# written again with it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/${BUILD:-build}"
cmake --build "$build" --target golden_outputs_test hullsect ptmerge hullplot hullstat hullslice hullfair >/dev/null
GOLDEN_WRITE=1 "$build/tests/golden_outputs_test" >/dev/null
git -C "$top" status --short testdata/golden
"$top/scripts/fair_picture.sh"
