#!/usr/bin/env bash
# make deb: Debian packages of Project1 (with its desktop entry and icon) and of the library for
# developers, built from a Release build installed to /usr. Prints the packages' paths. Runs from
# any directory; a relative BUILD_DIR is taken from the caller's directory.
#   scripts/build-debian-packages.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build-deb}")
"$root/scripts/configure.sh" package "$build"
cmake --build "$build" >/dev/null
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B packages >/dev/null)
ls "$build"/packages/*.deb
