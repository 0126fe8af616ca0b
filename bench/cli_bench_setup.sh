# Shared set-up of the whole-job benchmarks of vantrel-cli; sourced, not run.
# Gives a private work folder (removed on exit) that also serves as HOME, the XDG
# folders and TMPDIR, so a benchmark never touches the real home, and finds or
# builds the program:
#   VANTREL_CLI=path   use this vantrel-cli
#   otherwise          configure and build it in Release into build/bench-release

bench_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

require_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
  done
}
require_tools ffmpeg perl

work="$(mktemp -d)"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/home" "$work/tmp"
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export TMPDIR="$work/tmp"

if [ -n "${VANTREL_CLI:-}" ]; then
  cli="$(realpath "$VANTREL_CLI")"
  [ -x "$cli" ] || { echo "VANTREL_CLI=$VANTREL_CLI is not an executable" >&2; exit 1; }
else
  require_tools cmake ninja
  build="$bench_root/build/bench-release"
  cli="$build/vantrel-cli"
  echo "building vantrel-cli (Release) into $build ..." >&2
  # GCC 12 at -O3 reports a false -Wrestrict inside std::string::insert.
  if ! { cmake -S "$bench_root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_BUILD_TESTS=OFF \
           -DVANTREL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-Wno-error=restrict &&
         cmake --build "$build" -j"$(nproc)" --target vantrel-cli; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    echo "building vantrel-cli failed" >&2
    exit 1
  fi
fi

now() { date +%s.%N; }

# Seconds since START, to two decimals.
seconds_since() { awk -v s="$1" -v e="$(now)" 'BEGIN { printf "%.2f", e - s }'; }

# The median of the numbers on standard input, one a line.
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "n/a"; exit }
    if (NR % 2) printf "%.3f\n", v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
