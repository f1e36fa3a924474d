#!/usr/bin/env bash
# The one way builds are configured: a preset of CMakePresets.json, in the folder the caller
# names (the preset's own folder when none is given). Extra arguments go to cmake. Runs from any
# directory; a relative BUILD_DIR is taken from the caller's directory.
#   scripts/configure.sh PRESET [BUILD_DIR] [CMAKE_ARGS...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=$1
shift
folder=()
if [[ $# -gt 0 && "$1" != -* ]]; then
  folder=(-B "$(realpath -m -- "$1")")
  shift
fi
cd "$root"
cmake --preset "$preset" "${folder[@]}" "$@" >/dev/null
