#!/usr/bin/env bash
# Installs the library to a temporary prefix and builds and runs examples/embed against it with
# find_package, as another project would (examples/embed is a project of its own, configured as
# one). Nothing of the library is built again: `make test` runs it on the build it made. A sanitizer
# build's libraries link only into instrumented programs, so the example is then built the same
# way. Needs an X display (run under scripts/with-xvfb.sh). Runs from any directory; a relative
# BUILD_DIR is taken from the caller's directory.
#   scripts/check-find-package.sh BUILD_DIR           installs that build (static libraries)
#   scripts/check-find-package.sh --shared BUILD_DIR  configures and builds shared libraries first
# Pipes into grep read the whole output (no -q): with pipefail, a writer cut off by an early exit
# would fail the pipe.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ "$1" == "--shared" ]]; then
  build=$(realpath -m -- "${2:-$root/build-shared}")
  "$root/scripts/configure.sh" shared "$build"
  cmake --build "$build" >/dev/null
else
  build=$(realpath -m -- "$1")
fi
cmake --install "$build" --prefix "$work/prefix" >/dev/null

# Only what a user needs: no test seam among the headers or in the libraries.
if find "$work/prefix" -iname '*seam*' | grep . >/dev/null; then
  echo "the installed tree holds a test seam file:"; find "$work/prefix" -iname '*seam*'; exit 1
fi
if nm -C --defined-only "$work/prefix"/lib/libsdlframe* 2>/dev/null | grep 'seam::TSdlSeam' >/dev/null; then
  echo "the installed libraries hold the test seam"; exit 1
fi
if [[ "${1}" == "--shared" ]]; then
  soname=$(readelf -d "$work/prefix/lib/libsdlframe.so" | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
  [[ "$soname" == "libsdlframe.so.0.1" ]] || { echo "SONAME is '$soname'"; exit 1; }
fi

sanitize=$(grep -qE '^SDLFRAME_SANITIZE:[A-Z]+=(ON|TRUE|1)$' "$build/CMakeCache.txt" && echo ON || echo OFF)
cmake -S "$root/examples/embed" -B "$work/embed" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDLFRAME_FROM_PACKAGE=ON \
  -DSDLFRAME_SANITIZE=$sanitize -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/embed" >/dev/null
if [[ "${1}" == "--shared" ]]; then
  ldd "$work/embed/embed" | grep -F "$work/prefix/lib/libsdlframe.so" >/dev/null || { echo "embed does not use the installed library"; ldd "$work/embed/embed"; exit 1; }
fi
"$work/embed/embed" --frames 30
echo "examples/embed built with find_package(SdlFrame) against $( [[ "$1" == "--shared" ]] && echo shared || echo static ) libraries and ran"
