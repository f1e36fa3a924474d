#!/usr/bin/env bash
# Builds the Debian packages and checks them as a user's machine would, installing nothing:
# the program's package holds the program, a valid desktop entry and the icon; apt resolves the
# packages' dependencies; unpacked into a temporary folder, the program started the way the
# desktop entry says starts and closes cleanly. Needs an X display and build/tools/x11drive. Runs
# from any directory; relative paths are taken from the caller's directory.
#   scripts/check-debian-packages.sh [PACKAGE_BUILD_DIR] [X11DRIVE]
# Pipes into grep read the whole output (no -q): with pipefail, a writer cut off by an early exit
# would fail the pipe.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m -- "${1:-$root/build-package}")
x11drive=$(realpath -m -- "${2:-$root/build/tools/x11drive}")
mapfile -t debs < <("$root/scripts/build-debian-packages.sh" "$build")
program=$(printf '%s\n' "${debs[@]}" | grep '/project1_')
dev=$(printf '%s\n' "${debs[@]}" | grep '/libsdlframe-dev_')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

files=$(dpkg-deb -c "$program" | awk '{print $6}')
for wanted in ./usr/bin/Project1 ./usr/share/applications/Project1.desktop ./usr/share/icons/hicolor/64x64/apps/project1.png; do
  grep -qx "$wanted" <<<"$files" || { echo "$program lacks $wanted"; exit 1; }
done
dpkg-deb -c "$dev" | awk '{print $6}' | grep 'cmake/SdlFrame/SdlFrameConfig.cmake$' >/dev/null || { echo "$dev lacks the CMake package"; exit 1; }

dpkg-deb -x "$program" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/Project1.desktop"
apt-get install --simulate -qq "$program" "$dev" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }

# Started as the application menu starts it: the desktop entry's command, found on the PATH.
command=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/Project1.desktop")
PATH="$work/root/usr/bin:$PATH" $command 2>"$work/stderr" &
pid=$!
"$x11drive" shot Form1 "$work/shown.png"
"$x11drive" close Form1
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || { echo "Project1 from the package ended with status $status"; exit 1; }
[[ ! -s "$work/stderr" ]] || { echo "Project1 from the package wrote to standard error:"; cat "$work/stderr"; exit 1; }
echo "packages: $(basename "$program"), $(basename "$dev"): contents, desktop entry, dependencies and a run checked"
