#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# and runs it on a private virtual X server. Runs from any directory; a relative BUILD_DIR is
# taken from the caller's directory.
#   scripts/test-with-sanitizers.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m -- "${1:-$root/build-sanitize}")
"$root/scripts/configure.sh" sanitize "$build_dir"
cmake --build "$build_dir"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizer.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$root/scripts/with-xvfb.sh" ctest --test-dir "$build_dir" --output-on-failure
