#!/usr/bin/env bash
# make bench: whole runs of the programs on large generated inputs, answers
# piped, output to /dev/null. Prints the wall time (best of RUNS runs, 5 by
# default) and the peak memory of each run, and for the falling list the
# time of the literal exchange sort by X on the same input, as a ratio.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bin="$top/${BUILD:-build}"
runs="${RUNS:-5}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Best wall time in seconds, peak memory in MB and best processor time
# (user and system) in seconds of `program args... < answers`. On a machine
# busy with other work the wall time grows with the load; the processor
# time much less. A run that fails shows as failed, not as the time of its
# refusal. $once_runs, where set, stands for RUNS in the slow cases.
measure() {
  local program="$1" answers="$2" best="" cpu="" t c
  shift 2
  for _ in $(seq "${once_runs:-$runs}"); do
    local start end
    start=$(date +%s%N)
    if ! /usr/bin/time -f '%M %U %S' -o mem.txt "$program" "$@" < "$answers" > /dev/null 2> err.txt; then
      printf '%8s %9s %8s' failed - -
      sed 's/^/    /' err.txt >&2
      return
    fi
    end=$(date +%s%N)
    t=$(( (end - start) / 1000 ))
    c=$(awk '{ printf "%d", ($2 + $3) * 1000 }' mem.txt)
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    if [ -z "$cpu" ] || [ "$c" -lt "$cpu" ]; then cpu=$c; fi
  done
  awk -v us="$best" -v kb="$(awk '{ print $1 }' mem.txt)" -v ms="$cpu" \
    'BEGIN { printf "%8.3f %9.1f %8.2f", us / 1e6, kb / 1024, ms / 1000 }'
}

"$bin/bench/hullsect_lists" write .
echo "hullsect, 100000 points, best of $runs runs (targets: under 0.3 s and 64 MB)"
printf '%-28s %8s %9s %8s\n' "list" "wall s" "peak MB" "cpu s"
declare -A wall
for list in falling random one-section; do
  printf '%s.csv\n2\ny\n%s.OFF\n' "$list" "$list" > "$list.answers"
  result=$(measure "$bin/hullsect/hullsect" "$list.answers")
  wall[$list]=$(echo "$result" | awk '{ print $1 }')
  printf '%-28s %s\n' "$list" "$result"
done

read -r literal fast passes < <("$bin/bench/hullsect_lists" literal falling.csv)
echo
echo "falling list, sort by X alone: literal exchange sort ${literal} s ($passes passes), fast ${fast} s"
awk -v l="$literal" -v w="${wall[falling]}" \
  'BEGIN { printf "whole fast run against the literal sort alone: %.0f times faster (target: 100)\n", l / w }'

# hullslice on Wigley hull meshes, binary STL (target: 2000000 triangles
# in 41 sections within 3 s and 400 MB), in triangles and in sections.
echo
echo "hullslice, binary STL, best of $runs runs (target: 2000000 triangles, 41 sections, under 3 s and 400 MB)"
printf '%-28s %8s %9s %8s\n' "mesh" "wall s" "peak MB" "cpu s"
: > none.answers
for girth in 125 250 500; do
  "$bin/bench/hull_meshes" "hull$girth.stl" 1000 "$girth"
  printf '%-28s %s\n' "$((4000 * girth)) triangles, 41" "$(measure "$bin/hullslice/hullslice" none.answers --sections 41 "hull$girth.stl")"
done
for sections in 21 81; do
  printf '%-28s %s\n' "2000000 triangles, $sections" "$(measure "$bin/hullslice/hullslice" none.answers --sections "$sections" hull500.stl)"
done
rm -f hull*.stl

# ptmerge on two views of 1001 points (target: under 0.05 s): view B is view
# A shifted, so that the whole alignment runs and lands on view A.
view() {
  local dx="$1" dy="$2" dz="$3"
  echo "bench view"
  echo "no,a,b,c,d,X,Y,Z,q"
  awk -v dx="$dx" -v dy="$dy" -v dz="$dz" 'BEGIN {
    for (i = 0; i <= 1000; ++i)
      printf "%d,0,0,0,0,%g,%g,%g,0\n", i, 4 * i + dx, 100 + (i * 37) % 250 + dy, (i * 53) % 200 + dz
  }'
}
view 0 0 0 > view_a.csv
view 500 -20 30 > view_b.csv
printf 'view_a.csv\nview_b.csv\nmerged.csv\n' > views.answers
echo
printf '%-28s %8s %9s %8s\n' "ptmerge, 2 x 1001 points" "wall s" "peak MB" "cpu s"
printf '%-28s %s\n' "shifted view" "$(measure "$bin/ptmerge/ptmerge" views.answers)"

# hullplot on hostile offsets files (targets: under 0.3 s each). A long run
# of blank lines between two records, which the reader must pass once, not
# once per line; and every section at one station, whose
# labels all stack at the same curve end.
blank_run() {
  printf '"blank.OFF"\n4,4,1.2,0.8,0.8\n2\n10\n2,"M"\n0.1 0.5\n'
  awk 'BEGIN { for (i = 0; i < 100000; ++i) print "" }'
  printf '0.4 0.6\n0\n2,"Q"\n0 0.2\n0.3 0.5\n'
}
one_station() {
  printf '"stack.OFF"\n4,4,1.2,0.8,0.8\n%d\n' "$1"
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) printf "7\n2,\"Q\"\n0 0.5\n0.8 0.6\n" }'
}
blank_run > blank.OFF
one_station 20000 > stack20000.OFF
one_station 50000 > stack50000.OFF
echo
printf '%-28s %8s %9s %8s\n' "hullplot" "wall s" "peak MB" "cpu s"
printf '%-28s %s\n' "100000 blank lines" "$(measure "$bin/hullplot/hullplot" /dev/null blank.OFF)"
for n in 20000 50000; do
  printf '%-28s %s\n' "$n sections at station 7" "$(measure "$bin/hullplot/hullplot" /dev/null "stack$n.OFF")"
done

# hullplot on measured hulls of S sections of P points (target: linear
# growth): a Wigley hull 4 m long, each section from keel to sheer, every
# output written (the body plan, the lines drawing, the table). Twice the
# sections or twice the points should take about twice the time (an
# offsets file holds at most 100000 points).
wigley_offsets() {
  local sections="$1" points="$2"
  awk -v S="$sections" -v P="$points" 'BEGIN {
    printf "\"wigley.OFF\"\n4,4,0.4,0.25,0.2\n%d\n", S
    for (s = 0; s < S; ++s) {
      st = 10 * (s + 0.5) / S; xi = st / 5 - 1
      printf "%.6f\n%d,\"Q\"\n", st, P
      for (i = 0; i < P; ++i) {
        zeta = P > 1 ? 1 - i / (P - 1) : 0
        printf "%.6f %.6f\n", 0.25 * (1 - zeta), 0.2 * (1 - xi * xi) * (1 - zeta * zeta)
      }
    }
  }'
}
echo
printf '%-28s %8s %9s %8s\n' "hullplot, measured hull" "wall s" "peak MB" "cpu s"
for size in "50 1000" "100 1000" "50 2000"; do
  set -- $size
  wigley_offsets "$1" "$2" > "wigley$1x$2.OFF"
  printf '%-28s %s\n' "$1 sections of $2 points" "$(measure "$bin/hullplot/hullplot" /dev/null "wigley$1x$2.OFF")"
done

# hullstat on the same hulls at a draught of 0.2 m: the table of ten
# draughts, the cross curves at ten heels each and, with --kg, the levers
# at every degree (target: linear growth, as above).
echo
printf '%-28s %8s %9s %8s\n' "hullstat --kg 0.15" "wall s" "peak MB" "cpu s"
for size in "50 1000" "100 500" "100 1000" "200 500" "50 2000"; do
  set -- $size
  [ -f "wigley$1x$2.OFF" ] || wigley_offsets "$1" "$2" > "wigley$1x$2.OFF"
  printf '%-28s %s\n' "$1 sections of $2 points" \
    "$(measure "$bin/hullstat/hullstat" /dev/null --draught 0.2 --kg 0.15 "wigley$1x$2.OFF")"
done

# The same at free trim, a loading condition with G at the hull's middle:
# at each heel the trim found as well (target: a few seconds, linear in
# the sections).
echo
printf '%-28s %8s %9s %8s\n' "hullstat --kg 0.15 --lcg 2" "wall s" "peak MB" "cpu s"
for size in "50 500" "100 500" "200 500" "100 1000"; do
  set -- $size
  [ -f "wigley$1x$2.OFF" ] || wigley_offsets "$1" "$2" > "wigley$1x$2.OFF"
  printf '%-28s %s\n' "$1 sections of $2 points" \
    "$(measure "$bin/hullstat/hullstat" /dev/null --draught 0.2 --kg 0.15 --lcg 2 "wigley$1x$2.OFF")"
done

# The largest files the reader takes: 100000 points, in 100 sections of
# 1000, or in as many sections as hold them, 33333 of 3, 50000 of 2 (the
# fewest hullstat takes) and, for hullplot, 100000 of 1; and 12500 and 25000
# sections of 2 for the growth with the sections (target: linear, and
# within seconds and a gigabyte).
echo
echo "the largest offsets files, best of ${LARGE_RUNS:-2} runs"
printf '%-28s %8s %9s %8s %8s %9s %8s\n' "" "hullplot" "" "" "hullstat" "" ""
printf '%-28s %8s %9s %8s %8s %9s %8s\n' "sections x points" "wall s" "peak MB" "cpu s" "wall s" "peak MB" "cpu s"
for size in "100 1000" "12500 2" "25000 2" "50000 2" "33333 3" "100000 1"; do
  set -- $size
  [ -f "wigley$1x$2.OFF" ] || wigley_offsets "$1" "$2" > "wigley$1x$2.OFF"
  plot=$(once_runs="${LARGE_RUNS:-2}" measure "$bin/hullplot/hullplot" /dev/null "wigley$1x$2.OFF")
  stat="       -         -        -"
  [ "$2" -gt 1 ] && stat=$(once_runs="${LARGE_RUNS:-2}" measure "$bin/hullstat/hullstat" /dev/null --draught 0.2 --kg 0.15 "wigley$1x$2.OFF")
  printf '%-28s %s %s\n' "$1 x $2" "$plot" "$stat"
done

# The finest heel step, half a degree, against the default 10, on the
# largest files: 181 heels for each of the ten displacements rather than
# ten (target: under a minute; one run each).
echo
printf '%-28s %8s %9s %8s\n' "hullstat --heel-step" "wall s" "peak MB" "cpu s"
for size in "100 1000" "50000 2"; do
  set -- $size
  for step in 10 1 0.5; do
    printf '%-28s %s\n' "$1 x $2, step $step" \
      "$(once_runs=1 measure "$bin/hullstat/hullstat" /dev/null --draught 0.2 --kg 0.15 --heel-step "$step" "wigley$1x$2.OFF")"
  done
done
echo
"$bin/bench/lines_bench"
echo
"$bin/bench/fair_bench"
echo
"$bin/bench/maths_bench"
echo
"$bin/bench/line_edit_bench"

# The picker's editor in a real terminal: a paste of a megabyte, then Home,
# timed until the row shows the paste's start (target: under 1 s).
if command -v tmux >/dev/null; then
  t=(tmux -u -S "$work/tmux.sock" -f /dev/null)
  "${t[@]}" new-session -d -s bench -x 80 -y 25 -e LC_ALL=C.UTF-8 "$bin/runtime/testkit/console_probe"
  until "${t[@]}" capture-pane -p -t bench | grep -q '開くファイル'; do sleep 0.05; done
  awk 'BEGIN { printf "start"; for (i = 0; i < 1000000; ++i) printf "a"; printf "end" }' > paste.txt
  "${t[@]}" load-buffer -b paste paste.txt
  start=$(date +%s%N)
  "${t[@]}" paste-buffer -d -r -b paste -t bench
  "${t[@]}" send-keys -t bench Home
  until "${t[@]}" capture-pane -p -t bench | grep -q '開くファイル.*: start'; do sleep 0.01; done
  end=$(date +%s%N)
  "${t[@]}" kill-server
  awk -v us=$(( (end - start) / 1000 )) 'BEGIN { printf "a 1 MB paste at the picker in tmux, until the next key shows: %.3f s (target: under 1 s)\n", us / 1e6 }'
fi
