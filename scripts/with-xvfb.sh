#!/usr/bin/env bash
# Runs a command on a private virtual X server: Xvfb picks a free display number itself
# (-displayfd), so several runs can share one machine, and no real display is touched.
# XVFB_SCREEN sets the screen (default 1280x1024x24); XVFB_ARGS adds arguments to the server's
# (e.g. "-extension MIT-SHM" for a server that shares no memory with its clients, as a remote one).
set -euo pipefail

fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/displayfd"

Xvfb -displayfd 3 -screen 0 ${XVFB_SCREEN:-1280x1024x24} -nolisten tcp -noreset ${XVFB_ARGS:-} 3>"$fifo_dir/displayfd" \
  >"$fifo_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display_number <"$fifo_dir/displayfd" || {
  echo "Xvfb did not start:" >&2; cat "$fifo_dir/xvfb.log" >&2; exit 1; }
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$fifo_dir"' EXIT

export DISPLAY=":$display_number"
# Qt wants a private runtime folder; a fresh one keeps runs apart.
export XDG_RUNTIME_DIR="$fifo_dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
set +e
"$@"
status=$?
set -e
exit $status
