#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, but only those missing.
# apt-get update runs only when something is missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libpng-dev libimgui-dev libgl-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev libqt6opengl6-dev libxcb1-dev libxcb-xfixes0-dev libxcb-shm0-dev desktop-file-utils dpkg-dev
  libx11-dev libxext-dev libxtst-dev libxi-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 fonts-dejavu-core
  xdotool xclip xcompmgr weston xwayland qt6-wayland ibus dbus
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev valgrind
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Installing them needs root or sudo; run: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
