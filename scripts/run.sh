#!/usr/bin/env bash
# Installs what is missing, makes a release build and starts Vantrel,
# optionally with a file to open: scripts/run.sh [FILE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The build runs from the project folder; a file named relative to where the
# script was started must still be found.
args=()
for arg in "$@"; do
  case "$arg" in
    /*) args+=("$arg") ;;
    *) args+=("$PWD/$arg") ;;
  esac
done

cd "$root"
bash scripts/deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/run -j "$(nproc)"
exec build/run/vantrel "${args[@]}"
