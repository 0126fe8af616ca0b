#!/usr/bin/env bash
# Builds the Debian package of Vantrel and prints its path as the last line.
#   scripts/package.sh             a Release build in build/package, packaged there
#   scripts/package.sh BUILD_DIR   packages a configured build tree (brought up to date first)
# The package lands in BUILD_DIR/packages; install it with
#   sudo apt install ./build/package/packages/vantrel_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bash "$root/scripts/deps.sh" >&2
if [ $# -eq 0 ]; then
  dir="$root/build/package"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF >&2
else
  dir="$(cd "$1" && pwd)"
fi
cmake --build "$dir" -j "$(nproc)" --target vantrel_install_files >&2
cpack --config "$dir/CPackConfig.cmake" -B "$dir/packages" >&2
ls -t "$dir"/packages/*.deb | head -n 1
