#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run, if any are missing.
set -euo pipefail

packages=(
  build-essential cmake clang clang-format llvm libclang-rt-14-dev
  libx11-dev libxext-dev libxtst-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-apps x11-utils xauth imagemagick openbox wmctrl
  x11-xserver-utils x11-xkb-utils xscreensaver xautolock xserver-xephyr libxkbcommon-dev libpng-dev
  desktop-file-utils libxml2-utils man-db dpkg-dev fonts-liberation file lintian
  g++-mingw-w64-x86-64-posix wine wine64 nsis icoutils googletest
  libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols
  libxss-dev libdbus-1-dev dbus-daemon dbus-bin
  sway swaybg grim weston
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
