#!/usr/bin/env bash
# Builds the tests labelled "threads" with ThreadSanitizer and runs them on a private virtual X
# server. Runs from any directory; a relative BUILD_DIR is taken from the caller's directory.
#   scripts/test-with-tsan.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m -- "${1:-$root/build-tsan}")
"$root/scripts/configure.sh" tsan "$build_dir"
cmake --build "$build_dir" --target threads_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
"$root/scripts/with-xvfb.sh" ctest --test-dir "$build_dir" -L threads --output-on-failure
