#!/usr/bin/env bash
# Starts Project1. With a display it opens there. Without one it runs on a private virtual X
# server, saves a screenshot of the window after the frame's first paint, closes the window the
# normal way and says where the screenshot is.
set -euo pipefail
build_dir=${1:-build}
program="$build_dir/src/app/Project1"

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$program"
fi

screenshot="$build_dir/screenshot.png"
scripts/with-xvfb.sh bash -c '
  "$1" & pid=$!
  "$2" shot Form1 "$3" && "$2" close Form1
  wait "$pid"
' _ "$program" "$build_dir/tools/x11drive" "$screenshot"
echo "Project1 ran on a virtual X server; screenshot: $screenshot"
