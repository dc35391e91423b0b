#!/bin/sh
# Builds the posting benchmarks, generates the empty and the five-year shop databases (once; pass
# --regenerate to make them again) under the build folder, runs the benchmarks and prints each ratio
# with its target, then the counter's scan-to-line time on the same five-year shop. BUILD_DIR picks
# the build folder (default: build-bench next to this one). Other options: --rounds=N (at least 9),
# --only=1|2|3, --breakdown.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${BUILD_DIR:-$root/build-bench}
if [ ! -f "$build/build.ninja" ]; then
    launcher=""
    command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release $launcher >/dev/null
fi
cmake --build "$build" --target postings_bench pos_bench
"$build/bench/postings_bench" --data="$build/bench-data" "$@"
exec "$build/bench/pos_bench" --data="$build/bench-data"
