#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and runs every test through ctest:
# once in a normal build and once with AddressSanitizer + UBSan.
#   scripts/test.sh                 both builds
#   scripts/test.sh --no-sanitize   the normal build only
#   scripts/test.sh -R REGEX        only tests whose name matches (passed to ctest)
#   scripts/test.sh --no-windows    without the Windows build and its tests under wine
set -uo pipefail
cd "$(dirname "$0")/.."

sanitize=1
windows=1
ctest_filter=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-sanitize) sanitize=0 ;;
    --no-windows) windows=0 ;;
    -R) shift; ctest_filter=(-R "$1") ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/deps.sh || { echo "dependency installation failed" >&2; exit 1; }

# GUI tests need a display; start a private X server when there is none.
# Without it they cannot run, so stop here rather than run them without one.
if [ -z "${DISPLAY:-}" ]; then
  source scripts/x_server.sh
  start_x_server || { echo "no display for the GUI tests" >&2; exit 1; }
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
fi

# Without a session bus, libraries that look for one (SDL's audio output,
# loaded by libmpv) fork dbus-launch from inside threaded test programs, which
# can hang a sanitizer build in the child. An address that cannot be reached
# makes them give up at once, as they would with no bus at all.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/vantrel-test-bus"
fi

# Tests that need a tool this script installed fail, rather than skip, without it.
export VANTREL_REQUIRE_INSTALLED_TOOLS=1

jobs=$(nproc)
total_passed=0
total_failed=0
total_skipped=0
status=0
failed_tests=""
retried_tests=""

# ctest counts a skipped test among the passed ones and lists it again under
# "The following tests did not run:" as "(Skipped)"; tests disabled in the
# source are listed there as "(Disabled)" and counted nowhere else.
not_run_count() {
  awk -v reason="($2)" '
    /^The following tests did not run:/ { listing = 1; next }
    listing && /^[ \t]*$/ { listing = 0 }
    listing && index($0, reason) { n++ }
    END { print n + 0 }' "$1"
}

run_suite() {
  local name=$1; shift
  local dir="build/$name"
  echo "=== $name build ==="
  if ! cmake -S . -B "$dir" -G Ninja "$@" >/dev/null || ! cmake --build "$dir" -j "$jobs"; then
    echo "$name: build failed" >&2
    total_failed=$((total_failed + 1))
    status=1
    return
  fi
  local log="$dir/ctest.log"
  # A test that fails is run once more: on a loaded machine a window or a
  # child process can miss a time bound. Such tests are named at the end.
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --repeat until-pass:2 "${ctest_filter[@]}" 2>&1 |
    tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  local line
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -1)
  if [ -z "$line" ]; then
    echo "$name: ctest ran no test" >&2
    status=1
    return
  fi
  local listed retried
  retried=$(grep -oE "Test +#[0-9]+: [^ ]+ \.+\*+(Failed|Timeout|Exception)" "$log" | sed -E "s/Test +#[0-9]+: ([^ ]+) .*/  $name: \1/" | sort -u)
  [ -n "$retried" ] && retried_tests+="$retried"$'\n'
  listed=$(sed -n "/^The following tests FAILED:/,/^\$/{/^[[:space:]]*[0-9]/s/^[[:space:]]*/  $name: /p}" "$log")
  [ -n "$listed" ] && failed_tests+="$listed"$'\n'
  local failed total skipped disabled
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  total=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  skipped=$(not_run_count "$log" Skipped)
  disabled=$(not_run_count "$log" Disabled)
  total_passed=$((total_passed + total - failed - skipped))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped + disabled))
}

run_suite release -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$sanitize" -eq 1 ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_suite asan -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_BENCH=OFF
fi

# The Windows programs, cross-built and tested under wine by a script of their
# own, whose last line is its summary.
if [ "$windows" -eq 1 ]; then
  echo "=== windows build ==="
  windows_log=$(mktemp)
  bash scripts/test-windows.sh "${ctest_filter[@]}" 2>&1 | tee "$windows_log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  read -r w_passed _ w_failed _ w_skipped _ < <(tail -1 "$windows_log" | tr -d ,)
  total_passed=$((total_passed + ${w_passed:-0}))
  total_failed=$((total_failed + ${w_failed:-1}))
  total_skipped=$((total_skipped + ${w_skipped:-0}))
  windows_failed=$(grep '^  windows: ' "$windows_log")
  [ -n "$windows_failed" ] && failed_tests+="$windows_failed"$'\n'
  rm -f "$windows_log"
fi

# The logs are long: what failed is repeated where the end of the output shows it.
[ -n "$retried_tests" ] && printf 'Tests that failed a run (each is run twice at most):\n%s' "$retried_tests"
[ -n "$failed_tests" ] && printf 'Failed tests:\n%s' "$failed_tests"
echo "${total_passed} passed, ${total_failed} failed, ${total_skipped} skipped"
exit "$status"
