#!/usr/bin/env bash
# Builds the libFuzzer targets of the picture loader with clang, AddressSanitizer and UBSan and
# runs each for SECONDS (default 180), seeded with the test pictures (tests/data), the seeds of
# tests/fuzz/seeds and every input that ever made a target fail (tests/fuzz/regressions, which
# `make test` loads too). An input that makes a target fail now is copied there, and the run
# fails. Runs from any directory; a relative BUILD_DIR is taken from the caller's directory.
#   scripts/run-fuzzers.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-180}
build=$(realpath -m -- "${2:-$root/build-fuzz}")
regressions=$root/tests/fuzz/regressions
targets=(fuzz_png_chunks fuzz_png_decode fuzz_loader)

seeds=("$root/tests/fuzz/seeds" "$root/tests/data/pngsuite" "$root/tests/data/png-damaged" "$root/tests/data/hostile")
for folder in "${seeds[@]}"; do
  [[ -d "$folder" ]] || { echo "the seed folder $folder is missing" >&2; exit 1; }
done

"$root/scripts/configure.sh" fuzz "$build"
cmake --build "$build" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TMPDIR=$(mktemp -d)
trap 'rm -rf "$TMPDIR"' EXIT
status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  rm -f "$artifacts"/*
  log="$build/$target.log"
  echo "Fuzzing $target for $seconds s (log: $log)"
  if ! "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=65536 \
      -artifact_prefix="$artifacts/" "$corpus" "$regressions" "${seeds[@]}" >"$log" 2>&1; then
    status=1
    tail -n 30 "$log"
  fi
  for found in "$artifacts"/*; do
    [[ -e "$found" ]] || continue
    cp "$found" "$regressions/$target-$(basename "$found")"
    echo "Kept $regressions/$target-$(basename "$found")"
    status=1
  done
  grep -E "^(stat::number_of_executed_units|Done [0-9]+ runs)" "$log" | tail -n 1 || true
done
exit $status
