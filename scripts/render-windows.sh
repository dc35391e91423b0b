#!/usr/bin/env bash
# Renders every window of both programs, at 1024×768 and at 1280×800, into build/windows/ as
# <window>-<width>x<height>.png: the layout test run with VD_RENDER_DIR set. The pictures are made
# whatever the test finds; its findings are printed at the end.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build/windows"
VD_JOBS=${VD_JOBS:-2} bash "$top/scripts/build.sh" layout_tests || exit 1
rm -rf "$out"
mkdir -p "$out"
VD_RENDER_DIR="$out" QT_QPA_PLATFORM=offscreen "$top/build/tests/layout/layout_tests" \
  --gtest_filter='WindowLayout.Every*' >"$out/findings.txt" 2>&1
echo "$(find "$out" -name '*.png' | wc -l) pictures in $out (the layout test's findings: $out/findings.txt)"
