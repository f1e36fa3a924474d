#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
# and runs it on a private virtual X server.
set -euo pipefail
build_dir=${1:-build-sanitize}
scripts/configure.sh sanitize "$build_dir"
cmake --build "$build_dir"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
scripts/with-xvfb.sh ctest --test-dir "$build_dir" --output-on-failure
