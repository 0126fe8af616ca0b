#!/usr/bin/env bash
# Measures the desktop program at rest on an X server of its own (Xvfb):
# the start-up time until the window shows and until its first frame is drawn,
# the CPU time used over ten idle seconds with a clip loaded and paused, and
# the resident memory with the file loaded. Each run starts the program afresh;
# the figures are the median of the runs, with their lowest and highest. A
# frozen program uses no CPU either: a run counts only when, after the idle
# seconds, the program still runs and answers Space by playing the clip again.
#   bench/idle_cpu.sh [BUILD_DIR [RUNS]]     (default: build/release, 5 runs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-5}"
program="$build/vantrel"
[ -x "$program" ] || { echo "no program at $program (build the vantrel target first)" >&2; exit 1; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number, not \"$runs\"" >&2; exit 2; }
for tool in Xvfb xdotool import convert compare ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
stop_program() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    # At most ten seconds to end, then it is killed.
    for _ in $(seq 100); do
      kill -0 "$program_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=""
  fi
}
cleanup() {
  stop_program
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$root/scripts/x_server.sh"
start_x_server || exit 1
unset XDG_CONFIG_HOME XDG_DATA_HOME

# A minute of moving test picture: it plays long past the pause, and any two
# frames differ, so a still window means a paused clip.
clip="$work/clip.mp4"
ffmpeg -y -hide_banner -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30:duration=60 \
  -f lavfi -i sine=frequency=440:duration=60 -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac -shortest "$clip"

now() { date +%s.%N; }
fail() { echo "run $run: $*" >&2; exit 1; }
# Waits until the command succeeds, trying every 10 ms for at most SECONDS.
wait_for() {
  local seconds=$1 what=$2; shift 2
  local deadline
  deadline=$(awk -v n="$(now)" -v s="$seconds" 'BEGIN { printf "%.3f", n + s }')
  until "$@"; do
    awk -v n="$(now)" -v d="$deadline" 'BEGIN { exit !(n > d) }' && fail "$what within $seconds s"
    sleep 0.01
  done
}

# Every X tool call ends within this many seconds, whatever the window does.
TOOL_LIMIT=20
xdotool() { timeout "$TOOL_LIMIT" command xdotool "$@"; }
import() { timeout "$TOOL_LIMIT" command import "$@"; }

window=""
find_window() { window=$(xdotool search --all --pid "$program_pid" --name '^Vantrel$' 2>/dev/null | head -1) && [ -n "$window" ]; }
shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
# The first frame paints the page background #0B0C10 where the window starts black.
first_frame_drawn() {
  [ "$(import -window "$window" -crop 1x1+6+6 -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}')" = "#0B0C10" ]
}
# The interface is dark greys with one coloured button; the test picture's
# bars are fully saturated. A tenth of the window in strong colour is the clip.
clip_shows() {
  shot loaded || return 1
  local colourful
  colourful=$(convert "$work/loaded.png" -colorspace HCL -channel G -separate +channel \
    -threshold 40% -format '%[fx:mean]' info:)
  awk -v c="$colourful" 'BEGIN { exit !(c > 0.1) }'
}
# Whether two screenshots differ; a picture compare cannot read ends the run
# rather than passing for a change.
differ() {
  local outcome=0
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>"$work/compare.log" || outcome=$?
  case "$outcome" in
    0) return 1 ;;
    1) return 0 ;;
    *) fail "compare could not read the screenshots: $(cat "$work/compare.log")" ;;
  esac
}
window_changes() { shot a && sleep "$1" && shot b && differ a b; }
window_still() { shot a && sleep "$1" && shot b && ! differ a b; }
clip_plays() { window_changes 0.5; }
clip_paused() { window_still 1; }
# Running, neither stopped nor ended (a zombie until reaped).
alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$program_pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != T ] && [ "$state" != t ] && [ "$state" != Z ]
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
results="$work/results"
: >"$results"

for run in $(seq "$runs"); do
  export HOME="$work/home$run"
  # As after a first start: the consent question answered, so no first-run
  # window covers the preview or holds the Space key; the servers point
  # where nothing listens, so no network wait enters the figures.
  mkdir -p "$HOME/.config/vantreldesktop"
  printf '{\n  "consentPrompted": true,\n  "shareGlobalStats": false,\n  "shareCrashReports": false,\n  "updatedAt": 0\n}' \
    >"$HOME/.config/vantreldesktop/privacy_prefs.json"
  start=$(now)
  VANTREL_UPDATE_URL=https://127.0.0.1:1 VANTREL_REPORT_URL=https://127.0.0.1:1 \
    "$program" "$clip" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for 30 "the window did not show" find_window
  window_shown=$(now)
  wait_for 30 "the window drew no frame" first_frame_drawn
  first_frame=$(now)

  wait_for 30 "the clip did not show in the preview" clip_shows
  wait_for 10 "the clip did not play" clip_plays
  xdotool windowfocus --sync "$window" || fail "the window never took the keyboard"
  xdotool key space
  wait_for 10 "the clip did not pause after Space" clip_paused
  shot paused

  before=$(cpu_ticks)
  sleep 10
  after=$(cpu_ticks)
  rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status")
  shot after_idle
  ! differ paused after_idle || fail "the window changed during the idle seconds: the clip did not stay paused"
  # Idle, not frozen: it still runs and plays again at the next Space.
  alive || fail "the program ended or was stopped during the idle seconds"
  xdotool key space
  wait_for 10 "the program did not answer Space after the idle seconds" clip_plays
  stop_program

  awk -v s="$start" -v w="$window_shown" -v f="$first_frame" -v b="$before" -v a="$after" -v t="$ticks" -v r="$rss_kb" \
    'BEGIN { printf "%.0f %.0f %.3f %.1f %.1f\n", (w - s) * 1000, (f - s) * 1000, (a - b) / t, r / 1024, (a - b) / t * 10 }' >"$work/last"
  read -r shown drawn cpu rss share <"$work/last"
  cat "$work/last" >>"$results"
  echo "run $run of $runs: window ${shown} ms, first frame ${drawn} ms, idle CPU ${cpu} s (${share}%), memory ${rss} MiB"
done

# Median, lowest and highest of one column of the results.
summary() {
  cut -d' ' -f"$1" "$results" | sort -g | awk -v fmt="$2" '
    { v[NR] = $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf fmt, median, v[1], v[NR]
    }'
}
echo "median of $runs runs (lowest .. highest):"
summary 1 "start-up until the window shows:    %.0f ms (%.0f .. %.0f)\n"
summary 2 "start-up until the first frame:     %.0f ms (%.0f .. %.0f)\n"
summary 3 "CPU time over 10 idle seconds:      %.2f s (%.2f .. %.2f), paused clip loaded\n"
summary 5 "  as a share of one core:           %.1f%% (%.1f .. %.1f)\n"
summary 4 "resident memory with a file loaded: %.1f MiB (%.1f .. %.1f)\n"
