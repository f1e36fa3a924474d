#!/usr/bin/env bash
# make deb: Debian packages of Project1 (with its desktop entry and icon) and of the library for
# developers, built from a Release build installed to /usr. Prints the packages' paths.
#   scripts/build-debian-packages.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build-deb}
scripts/configure.sh package "$build"
cmake --build "$build" >/dev/null
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B packages >/dev/null)
ls "$PWD/$build"/packages/*.deb
