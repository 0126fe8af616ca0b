#!/usr/bin/env bash
# Cross-builds the Windows programs with their tests (scripts/build-windows.sh)
# and runs the tests through ctest under wine, in a wine prefix of this run
# alone that is removed afterwards:
#   scripts/test-windows.sh [-R REGEX] [OUT_DIR]     (OUT_DIR defaults to build/windows)
# Each test program runs whole, as one ctest entry (shared_tests,
# windows_tests, ...), beside the scripted tests (WindowUnderWine.*, the
# Ctrl-C test); -R picks among those names. The last line is the summary
# over the programs' own tests, "N passed, N failed, N skipped"; the lines
# before it name every test that failed.
set -uo pipefail
cd "$(dirname "$0")/.."

out_dir=build/windows
ctest_filter=()
while [ $# -gt 0 ]; do
  case "$1" in
    -R) shift; ctest_filter=(-R "$1") ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) out_dir=$1 ;;
  esac
  shift
done

if ! bash scripts/build-windows.sh --tests "$out_dir"; then
  echo "Windows build failed" >&2
  echo "0 passed, 1 failed, 0 skipped"
  exit 1
fi

WINE=/usr/lib/wine/wine64
WINEPREFIX=$(mktemp -d /tmp/vantrel-wine-XXXXXX)
export WINEPREFIX WINEDEBUG=-all
# No offer to install wine's .NET and HTML engines, which the programs do not
# need, and no Linux menu entries or file types for what the setup program
# registers: those would land in the real home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=""
cleanup() {
  WINEPREFIX=$WINEPREFIX timeout 60 /usr/lib/wine/wineserver -k 2>/dev/null
  WINEPREFIX=$WINEPREFIX timeout 60 /usr/lib/wine/wineserver -w 2>/dev/null
  rm -rf "$WINEPREFIX"
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# The window tests draw on an X server: scripts/test.sh gives its own; run
# alone, this script starts one.
if [ -z "${DISPLAY:-}" ]; then
  source scripts/x_server.sh
  if ! start_x_server; then
    echo "no display for the window tests" >&2
    echo "0 passed, 1 failed, 0 skipped"
    exit 1
  fi
fi

# One wine server for the whole run: one that ends a moment after its last
# program drops a test starting just then ("recvmsg: Connection reset by peer").
/usr/lib/wine/wineserver -p

if ! timeout 300 "$WINE" wineboot --init >/dev/null 2>&1; then
  echo "the wine prefix could not be made in 300 s" >&2
  echo "0 passed, 1 failed, 0 skipped"
  exit 1
fi
# Wine links the user's Desktop, Documents, Downloads, … to the Linux home
# folder; the programs' outputs stay in the prefix instead.
for folder in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
done
# One program of the prefix runs for the whole run, reading a line that never
# comes: once a prefix's last program ends, wine shuts its system processes
# down, and a window test that starts while they restart waits 10 to 20 s.
mkfifo "$WINEPREFIX/keep-open"
exec 3<>"$WINEPREFIX/keep-open"
"$WINE" cmd.exe /c "set /p line=" <&3 >/dev/null 2>&1 &

out_dir=$(cd "$out_dir" && pwd)
log=$out_dir/ctest.log
junit=$out_dir/ctest-junit.xml
gtest_results=$out_dir/tests/gtest-results
rm -rf "$junit" "$gtest_results"
ctest --test-dir "$out_dir" -j "$(nproc)" --output-on-failure --timeout 600 --output-junit "$junit" \
  "${ctest_filter[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

if [ ! -s "$junit" ]; then
  echo "ctest ran no Windows test" >&2
  echo "0 passed, 1 failed, 0 skipped"
  exit 1
fi
# Each test program is one ctest entry; its own report counts its tests.
python3 tests/windows/results_summary.py "$junit" "$gtest_results" || {
  echo "the Windows results could not be read" >&2
  echo "0 passed, 1 failed, 0 skipped"
  exit 1
}
exit "$status"
