#!/usr/bin/env bash
# Installs what is missing, makes a release build and starts Vantrel,
# optionally with a file to open: scripts/run.sh [FILE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)"

if [ -x build/run/vantrel ]; then
  exec build/run/vantrel "$@"
elif [ -x build/run/vantrel-cli ]; then
  echo "The window (vantrel) is not built yet; starting the command-line program instead." >&2
  if [ $# -gt 0 ]; then
    exec build/run/vantrel-cli probe "$1"
  fi
  exec build/run/vantrel-cli --help
else
  echo "Neither the window (vantrel) nor the command-line program (vantrel-cli) is built yet:" >&2
  echo "only the engine library and its tests exist so far (see scripts/test.sh)." >&2
  exit 1
fi
