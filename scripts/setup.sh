#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the saver need. Safe to run again:
# apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libfreetype-dev libfontconfig-dev libsdl2-dev libx11-dev libxext-dev libxrandr-dev
  libxdamage-dev
  libpixman-1-dev libwebp-dev libexpat1-dev
  libwayland-dev libwayland-bin wayland-protocols libxkbcommon-dev librust-wayland-protocols-dev
  desktop-file-utils groff-base
  xvfb xserver-xephyr xdotool openbox twm imagemagick x11-xserver-utils
  sway grim wtype swayidle weston
  fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev
  debhelper dpkg-dev lintian
  emscripten chromium
)
# The browser tests drive chromium with puppeteer-core, installed with npm; a Node.js that brings
# its own npm (and conflicts with Debian's) needs no package for it.
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  # sudo drops the caller's environment, so the frontend setting goes in as an argument.
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: these packages are missing and there is no sudo; as root run:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo DEBIAN_FRONTEND=noninteractive)
  fi
  "${as_root[@]}" apt-get update -q
  "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
