#!/usr/bin/env bash
# Starts Project1. With a display it opens there. Without one it runs on a private virtual X
# server, saves a screenshot of the window after the frame's first paint, closes the window the
# normal way and says where the screenshot is. Runs from any directory; a relative BUILD_DIR is
# taken from the caller's directory.
#   scripts/run-program.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m -- "${1:-$root/build}")
program="$build_dir/src/app/Project1"

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$program"
fi

screenshot="$build_dir/screenshot.png"
"$root/scripts/with-xvfb.sh" bash -c '
  "$1" & pid=$!
  "$2" shot Form1 "$3" && "$2" close Form1
  wait "$pid"
' _ "$program" "$build_dir/tools/x11drive" "$screenshot"
echo "Project1 ran on a virtual X server; screenshot: $screenshot"
