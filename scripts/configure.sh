#!/usr/bin/env bash
# The one way builds are configured: a preset of CMakePresets.json, in the folder the caller
# names (the preset's own folder when none is given). Extra arguments go to cmake.
#   scripts/configure.sh PRESET [BUILD_DIR] [CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
folder=()
if [[ $# -gt 0 && "$1" != -* ]]; then
  folder=(-B "$1")
  shift
fi
cmake --preset "$preset" "${folder[@]}" "$@" >/dev/null
