#!/usr/bin/env bash
# make bench: a Release build; instructions per drawing call counted by callgrind, then every
# timed comparison on a private virtual X server large enough for 3840 x 2160 surfaces. Runs from
# any directory; relative folders are taken from the caller's directory.
#   scripts/run-benchmarks.sh [BUILD_DIR] [REPORT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build-release}")
report=$(realpath -m -- "${2:-$root/build/bench}")
"$root/scripts/configure.sh" release "$build"
cmake --build "$build"
mkdir -p "$report"
rm -rf "$report/callgrind"
mkdir -p "$report/callgrind"
export XVFB_SCREEN=3840x2160x24
echo "Counting instructions per call under callgrind..."
"$root/scripts/with-xvfb.sh" valgrind --tool=callgrind --collect-atstart=no --separate-threads=yes \
  --callgrind-out-file="$report/callgrind/callgrind.out.%p" "$build/bench/sdlframe_bench" "$report" --instructions \
  >"$report/callgrind/valgrind.log" 2>&1
"$root/scripts/with-xvfb.sh" "$build/bench/sdlframe_bench" "$report" --instructions-from "$report/callgrind"
echo "Benchmark report: $report/report.md"
