#!/usr/bin/env bash
# Installs what is missing, builds Vantrel and runs every test through ctest:
# once in a normal build and once with AddressSanitizer + UBSan.
#   scripts/test.sh                 both builds
#   scripts/test.sh --no-sanitize   the normal build only
#   scripts/test.sh -R REGEX        only tests whose name matches (passed to ctest)
#   scripts/test.sh --no-windows    without the Windows build and its tests under wine
# The last line sums up every suite: "N passed, N failed, N skipped". The
# lines before it name each test that failed a run and each test that failed,
# and count the tests that passed only on their second run.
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
xvfb_pid=""
asan_build=""
stop_helpers() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null
  [ -z "$asan_build" ] || kill -- "-$asan_build" 2>/dev/null
}
trap stop_helpers EXIT
if [ -z "${DISPLAY:-}" ]; then
  source scripts/x_server.sh
  start_x_server || { echo "no display for the GUI tests" >&2; exit 1; }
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
status=0
suites_with_tests=0
total_passed=0
total_failed=0
total_skipped=0
second_run_passes=0
failed_a_run=""
failed_tests=""

# Adds one suite's results to the summary; every suite (a build, a platform)
# ends with one call:
#   add_suite_results SUITE PASSED FAILED SKIPPED FAILURES [SECOND_RUN_PASSES]
# PASSED, FAILED and SKIPPED count its tests. FAILURES names the tests that
# failed, one a line, each with its reason ("name (Failed)"). SECOND_RUN_PASSES
# names, the same way, the tests that failed once and passed when run again;
# PASSED counts them too.
add_suite_results() {
  local suite=$1 passed=$2 failed=$3 skipped=$4 failures=$5 second_run=${6:-} line
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
  [ "$failed" -eq 0 ] || status=1
  [ $((passed + failed + skipped)) -eq 0 ] || suites_with_tests=$((suites_with_tests + 1))
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    failed_a_run+="  $suite: $line"$'\n'
    failed_tests+="  $suite: $line"$'\n'
  done <<<"$failures"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    failed_a_run+="  $suite: $line, passed on its second run"$'\n'
    second_run_passes=$((second_run_passes + 1))
  done <<<"$second_run"
}

# --- reading a ctest log ------------------------------------------------------
# "The following tests FAILED:" lists every test that did not pass, with
# ctest's reason: "Failed" for an exit status other than 0, "Subprocess
# aborted" for an abort (how assert, std::terminate and every sanitizer report
# end), "SEGFAULT", "Timeout", "Not Run" and so on. Skipped tests are counted
# among the passed ones and listed under "did not run" as "(Skipped)"; tests
# disabled in the source are listed there as "(Disabled)" and nowhere else.

# The failed tests of a log, one a line as "name (reason)".
failures_in() {
  sed -nE '/^The following tests FAILED:/,/^$/s/^[[:space:]]*[0-9]+ - ([^ ]+) (\([^)]*\)).*/\1 \2/p' "$1"
}

not_run_count() {
  awk -v reason="($2)" '
    /^The following tests did not run:/ { listing = 1; next }
    listing && /^[ \t]*$/ { listing = 0 }
    listing && index($0, reason) { n++ }
    END { print n + 0 }' "$1"
}

# The number of tests ctest ran, from "N% tests passed, N tests failed out of N";
# nothing when it ran none.
tests_run() {
  grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$1" | tail -1 | sed -E 's/.* out of ([0-9]+).*/\1/'
}

# A regular expression that matches exactly the test names given, one a line.
exact_names() {
  local names
  names=$(sed -E 's/[][\.^$*+?(){}|]/\\&/g' | paste -sd '|')
  echo "^($names)\$"
}

# Configures and builds one configuration in build/NAME.
#   build_suite NAME CMAKE OPTIONS...
build_suite() {
  local name=$1; shift
  cmake -S . -B "build/$name" -G Ninja "$@" >/dev/null && cmake --build "build/$name" -j "$jobs"
}

# Runs the tests of a built configuration. RERUN=window lets a test labelled
# "window" that failed an assertion run once more, alone: its failure can
# come from the X server it drives, outside the program. Nothing else is ever
# run twice: an abort, a signal or a time-out, and any failure in a suite
# without RERUN=window, counts at once.
#   test_suite NAME RERUN [CTEST OPTIONS...]
test_suite() {
  local name=$1 rerun=$2; shift 2
  local dir="build/$name" log="build/$name/ctest.log"
  echo "=== $name tests ==="
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@" "${ctest_filter[@]}" 2>&1 | tee "$log"
  local total
  total=$(tests_run "$log")
  if [ -z "$total" ]; then
    echo "$name: no test ran" >&2
    # Without a filter every suite has tests; none means the suite is broken.
    if [ "${#ctest_filter[@]}" -eq 0 ]; then add_suite_results "$name" 0 1 0 "the suite (ran no test)"; fi
    return
  fi
  local failures skipped disabled
  failures=$(failures_in "$log")
  skipped=$(not_run_count "$log" Skipped)
  disabled=$(not_run_count "$log" Disabled)
  local failed=0 retry="" second_run="" passes_again=0
  [ -z "$failures" ] || failed=$(wc -l <<<"$failures")
  if [ "$rerun" = window ] && [ -n "$failures" ]; then
    local window_tests
    window_tests=$(ctest --test-dir "$dir" -N -L '^window$' | sed -nE 's/^ *Test +#[0-9]+: //p')
    retry=$(sed -n 's/ (Failed)$//p' <<<"$failures" | grep -Fx -f <(printf '%s\n' "$window_tests") || true)
  fi
  if [ -n "$retry" ]; then
    echo "=== $name tests: the window tests that failed an assertion, run once more, alone ==="
    local retry_log="$dir/ctest_second_run.log"
    ctest --test-dir "$dir" -j 1 --output-on-failure -R "$(exact_names <<<"$retry")" 2>&1 | tee "$retry_log"
    if [ -n "$(tests_run "$retry_log")" ]; then
      local still_failing
      still_failing=$(failures_in "$retry_log" | sed 's/ (.*)$//')
      second_run=$(grep -vFx -f <(printf '%s\n' "$still_failing") <<<"$retry" | sed 's/$/ (Failed)/' || true)
    fi
    if [ -n "$second_run" ]; then
      failures=$(grep -vFx -f <(printf '%s\n' "$second_run") <<<"$failures" || true)
      passes_again=$(wc -l <<<"$second_run")
    fi
  fi
  add_suite_results "$name" $((total - failed - skipped + passes_again)) $((failed - passes_again)) \
    $((skipped + disabled)) "$failures" "$second_run"
}

echo "=== release build ==="
if build_suite release -DCMAKE_BUILD_TYPE=RelWithDebInfo; then
  release_built=1
else
  release_built=0
fi
# The sanitized build compiles while the normal build's tests run, at a lower
# priority: it takes the processor time the tests leave, not the time they need.
if [ "$sanitize" -eq 1 ]; then
  mkdir -p build/asan
  # A process group of its own, so that the compilers end with this script.
  setsid nice -n 10 bash -c "$(declare -f build_suite); jobs=$jobs; build_suite asan -DCMAKE_BUILD_TYPE=Debug \
    -DVANTREL_SANITIZE=ON -DVANTREL_BUILD_BENCH=OFF" >build/asan/build.log 2>&1 &
  asan_build=$!
fi
if [ "$release_built" -eq 1 ]; then
  test_suite release window
else
  add_suite_results release 0 1 0 "the build (failed)"
fi
if [ "$sanitize" -eq 1 ]; then
  asan_built=0
  wait "$asan_build" && asan_built=1
  asan_build=""
  echo "=== asan build ==="
  cat build/asan/build.log
  if [ "$asan_built" -eq 1 ]; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
    test_suite asan none
  else
    add_suite_results asan 0 1 0 "the build (failed)"
  fi
fi

# The Windows programs, cross-built and tested under wine by a script of their
# own, whose last line is its summary and whose failed tests are listed above
# it as "  windows: name (reason)".
if [ "$windows" -eq 1 ]; then
  echo "=== windows build and tests ==="
  windows_log=$(mktemp)
  bash scripts/test-windows.sh "${ctest_filter[@]}" 2>&1 | tee "$windows_log"
  windows_status=${PIPESTATUS[0]}
  read -r w_passed _ w_failed _ w_skipped _ < <(tail -1 "$windows_log" | tr -d ,)
  windows_failures=$(sed -nE 's/^  windows: //p' "$windows_log")
  # A script that ended without its summary, or failed without naming a test, still fails the run.
  if ! [[ "${w_failed:-}" =~ ^[0-9]+$ ]]; then w_passed=0 w_failed=1 w_skipped=0; fi
  if [ "$windows_status" -ne 0 ] && [ "$w_failed" -eq 0 ]; then w_failed=1; fi
  [ -n "$windows_failures" ] || [ "$w_failed" -eq 0 ] || windows_failures="the Windows build or suite (see above)"
  add_suite_results windows "${w_passed:-0}" "$w_failed" "${w_skipped:-0}" "$windows_failures"
  rm -f "$windows_log"
fi

if [ "$suites_with_tests" -eq 0 ]; then
  echo "no suite ran any test" >&2
  status=1
fi

# The logs are long: what failed is repeated where the end of the output shows it.
[ -z "$failed_a_run" ] || printf 'Tests that failed a run:\n%s' "$failed_a_run"
[ -z "$failed_tests" ] || printf 'Failed tests:\n%s' "$failed_tests"
echo "${second_run_passes} passed only on their second run"
echo "${total_passed} passed, ${total_failed} failed, ${total_skipped} skipped"
exit "$status"
