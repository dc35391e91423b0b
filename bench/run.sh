#!/bin/sh
# Builds the benchmarks, generates the empty and the five-year shop databases and the shop with
# 100,000 goods (once; pass --regenerate to make them again) under the build folder, runs the posting
# benchmarks, then the counter's scan to line, the windows', a report source's over the ledger, the balance sheet's and
# the goods window's, and prints each figure with its target. BUILD_DIR picks the build folder
# (default: build-bench next to this one). Options of the posting benchmarks: --rounds=N (at least
# 9), --only=1|2|3|4, --breakdown (the others then do not run).
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build-bench}
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
# The test build leaves the benchmarks out; this folder always has them.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVD_BENCH=ON $launcher >/dev/null
cmake --build "$build" -j "${JOBS:-3}" --target postings_bench pos_bench goods_bench windows_bench source_bench repair_bench stockreports_bench posrj_bench cwbb_bench
"$build/bench/postings_bench" --data="$build/bench-data" "$@"
case " $* " in
*" --breakdown "* | *" --only="*) exit 0 ;;
esac
"$build/bench/pos_bench" --data="$build/bench-data"
"$build/bench/windows_bench" --data="$build/bench-data"
"$build/bench/source_bench" --data="$build/bench-data"
"$build/bench/repair_bench" --data="$build/bench-data"
"$build/bench/stockreports_bench" --data="$build/bench-data"
"$build/bench/posrj_bench" --data="$build/bench-data"
"$build/bench/cwbb_bench" --data="$build/bench-data"
regenerate=""
case " $* " in *" --regenerate "*) regenerate="--regenerate" ;; esac
exec "$build/bench/goods_bench" --data="$build/bench-data" $regenerate
