#!/usr/bin/env bash
# make test-packages: the slower checks of the installable forms, run by .ci/run: a shared
# build installed and used with find_package, and the Debian packages.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/with-xvfb.sh scripts/install-test.sh --shared "$build-shared"
scripts/with-xvfb.sh scripts/package-test.sh "$build/tools/x11drive"
