#!/bin/sh
# Builds the benchmarks, generates the empty and the five-year shop databases and the shop with
# 100,000 goods (once; pass --regenerate to make them again) under the build folder, runs the posting
# benchmarks (each measure in a process of its own; their cold figure is the median of several cold
# rounds, each leg on the shop's connection just opened), then the
# counter's scan to line, the windows', a report source's over the ledger, the balance sheet's and
# the goods window's. At the end every figure is listed as a ratio to its floor measured in the same
# run, cold (first in a fresh process) and warm (median of the later rounds) side by side, each with
# its target and "met" or "NOT MET". BUILD_DIR picks the build folder (default: build-bench next to
# this one; a folder configured already keeps its build type). Options of the posting benchmarks:
# --rounds=N (at least 9), --cold-rounds=N (at least 3), --only=1..5, --floor-chunk=N, --breakdown
# (the others then do not run).
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build-bench}
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
buildtype=""
[ -f "$build/CMakeCache.txt" ] || buildtype="-DCMAKE_BUILD_TYPE=Release"
# The test build leaves the benchmarks out; this folder always has them.
cmake -S "$root" -B "$build" -G Ninja $buildtype -DVD_BENCH=ON $launcher >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target postings_bench pos_bench goods_bench windows_bench source_bench \
    repair_bench stockreports_bench posrj_bench cwbb_bench stocktake_bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT
data="--data=$build/bench-data"
case " $* " in
*" --breakdown "* | *" --only="*)
    exec "$build/bench/postings_bench" "$data" "$@"
    ;;
esac
regenerate=""
pass=""
for a in "$@"; do
    case $a in
    --regenerate) regenerate=--regenerate ;;
    *) pass="$pass $a" ;;
    esac
done
first=$regenerate
for only in 1 2 3 4 5; do
    # shellcheck disable=SC2086
    "$build/bench/postings_bench" "$data" --only=$only $first $pass | tee -a "$out"
    first=""
done
for b in pos_bench stocktake_bench windows_bench source_bench repair_bench stockreports_bench posrj_bench cwbb_bench; do
    "$build/bench/$b" "$data" | tee -a "$out"
done
"$build/bench/goods_bench" "$data" $regenerate | tee -a "$out"
echo
echo "Every figure as a ratio to its floor (cold: first in a fresh process, for the posting figures the median"
echo "of their cold rounds, each on a connection just opened; warm: median of the later rounds)"
printf '%-60s %-16s %-16s %s\n' "figure" "cold" "warm" "target"
grep '^figure|' "$out" | while IFS='|' read -r _ what cold warm target; do
    printf '%-60s %-16s %-16s %s\n' "$what" "$cold" "$warm" "$target"
done
