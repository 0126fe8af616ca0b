#!/usr/bin/env bash
# Installs the Debian packages Vantrel needs to build, run and test. Idempotent:
# apt-get runs only when a package is missing.
#   scripts/deps.sh             the Linux build
#   scripts/deps.sh --windows   the Windows cross build and its tests under wine
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libfmt-dev nlohmann-json3-dev libstb-dev libwebp-dev
  libcurl4-openssl-dev libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  ffmpeg
  libimgui-dev libglfw3-dev libfreetype-dev libgl-dev libx11-dev fonts-dejavu-core fonts-symbola
  libmpv-dev libmpv2 zenity
  xvfb xdotool x11-utils imagemagick
  openssl python3 file
  xdg-utils dbus-daemon dbus-bin libglib2.0-bin
  dpkg-dev help2man desktop-file-utils appstream shared-mime-info man-db
)

# The cross compiler, wine, the unpacker of Debian source packages, the
# packages whose source versions the Windows libraries are built from, the
# header-only libraries (and libmpv's headers) and GoogleTest's sources, the embedded fonts, the
# icon maker and the setup program's compiler, the test server's tools, and
# the X server with the tools the window tests drive it with.
WINDOWS_PACKAGES=(
  cmake ninja-build git dpkg-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64
  libfmt-dev libwebp-dev libfreetype-dev libglfw3-dev libimgui-dev
  nlohmann-json3-dev libstb-dev libmpv-dev googletest
  fonts-dejavu-core fonts-symbola imagemagick nsis
  openssl python3
  xvfb xdotool x11-utils
)
if [ "${1:-}" = "--windows" ]; then
  PACKAGES=("${WINDOWS_PACKAGES[@]}")
  # The FFmpeg builds for Windows come from the npm registry.
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
