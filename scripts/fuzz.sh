#!/usr/bin/env bash
# Runs every fuzzer built in the folder $1 for FUZZ_SECONDS on a scratch copy
# of its seed corpus. A finding is left as crash-* in fuzz-findings/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/$1"
seconds="${FUZZ_SECONDS:-60}"
findings="$top/fuzz-findings"
mkdir -p "$findings"
for fuzzer in "$build"/fuzz/*_fuzz; do
  name="$(basename "$fuzzer" _fuzz)"
  work="$(mktemp -d)"
  cp -r "$top/fuzz/corpus/$name/." "$work/"
  echo "== fuzzing $name for ${seconds}s"
  (cd "$findings" && "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 "$work")
  rm -rf "$work"
done
