#!/usr/bin/env bash
# Measures the desktop program at rest on an X server of its own (Xvfb),
# beside a bare Dear ImGui + GLFW window (bench/bare_window.cpp, built here)
# measured the same way in the same run:
#   - start-up with a clip: until the window shows, until its first frame is
#     drawn, until the clip's first picture shows in the preview; and without
#     a file until the first frame;
#   - the CPU time over ten idle seconds and the resident memory, with no file
#     and with the clip loaded and paused.
# Each run starts every program afresh; the figures are the median of the runs,
# with their lowest and highest. A frozen program uses no CPU either: a
# figure counts only when, after the idle seconds, the program still runs and
# answers: the bare window and the paused clip a Space press, the empty window
# the pointer over its drop zone. With BASELINE (another build of the program,
# e.g. one made before a change) it is measured too, in turn with the first.
#   bench/idle_cpu.sh [BUILD_DIR [RUNS [BASELINE]]]   (default: build/release, 5 runs)
# Exit status 0 when every run was measured; 1 when one failed (its reason on
# standard error; the programs are stopped) or a tool or the program is
# missing; 2 for arguments it cannot use.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-5}"
baseline="${3:-}"
program="$build/vantrel"
[ -x "$program" ] || { echo "no program at $program (build the vantrel target first)" >&2; exit 1; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number, not \"$runs\"" >&2; exit 2; }
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "no baseline program at $baseline" >&2; exit 2; }
for tool in Xvfb xdotool import convert compare ffmpeg cmake timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

# Every wait below has a bound; so have the build and the clip.
timeout 900 cmake --build "$build" --target bare_window >/dev/null ||
  { echo "the bare window could not be built in $build" >&2; exit 1; }
bare="$build/bench/bare_window"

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
timeout 300 ffmpeg -y -hide_banner -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30:duration=60 \
  -f lavfi -i sine=frequency=440:duration=60 -c:v libx264 -preset veryfast -pix_fmt yuv420p \
  -c:a aac -shortest "$clip"

now() { date +%s.%N; }
what=""
fail() { echo "$what: $*" >&2; exit 1; }
# Waits until the command succeeds, trying every 10 ms for at most SECONDS.
wait_for() {
  local seconds=$1 missing=$2; shift 2
  local deadline
  deadline=$(awk -v n="$(now)" -v s="$seconds" 'BEGIN { printf "%.3f", n + s }')
  until "$@"; do
    awk -v n="$(now)" -v d="$deadline" 'BEGIN { exit !(n > d) }' && fail "$missing within $seconds s"
    sleep 0.01
  done
}

# Every X tool call ends within this many seconds, whatever the window does.
TOOL_LIMIT=20
xdotool_program=$(command -v xdotool)
import_program=$(command -v import)
xdotool() { timeout "$TOOL_LIMIT" "$xdotool_program" "$@"; }
import() { timeout "$TOOL_LIMIT" "$import_program" "$@"; }

window=""
window_name=""
find_window() {
  window=$(xdotool search --all --pid "$program_pid" --name "$window_name" 2>/dev/null | head -1) && [ -n "$window" ]
}
shot() { import -window "$window" "$work/$1.png" 2>/dev/null; }
# The first frame paints the page background #0B0C10 where the window starts black.
first_frame_drawn() {
  [ "$(import -window "$window" -crop 1x1+6+6 -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}')" = "#0B0C10" ]
}
# The interface is dark greys with one coloured button; the test picture's
# bars are fully saturated. A tenth of a box in the middle of the preview in
# strong colour is the clip (a box rather than the window, so that each look
# costs little and its moment is close to the picture's).
clip_shows() {
  import -window "$window" -crop 240x120+380+270 +repage "$work/loaded.png" 2>/dev/null || return 1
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
changed_since_idle() { shot answer && differ after_idle answer; }
# Running, neither stopped nor ended (a zombie until reaped).
alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$program_pid/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != T ] && [ "$state" != t ] && [ "$state" != Z ]
}

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status"; }
IDLE_SECONDS=10

# Starts COMMAND... as the measured program, with a home of its own as after
# a first start: the consent question answered, so no first-run window covers
# the preview or holds the Space key; the servers point where nothing
# listens, so no network wait enters the figures. Sets start, window_shown
# and first_frame.
launch() {
  export HOME="$work/home"
  rm -rf "$HOME"
  mkdir -p "$HOME/.config/vantreldesktop"
  printf '{\n  "consentPrompted": true,\n  "shareGlobalStats": false,\n  "shareCrashReports": false,\n  "updatedAt": 0\n}' \
    >"$HOME/.config/vantreldesktop/privacy_prefs.json"
  # The pointer waits outside the window, so that it hovers over nothing.
  xdotool mousemove 1919 1079 || fail "the pointer could not be moved"
  start=$(now)
  VANTREL_UPDATE_URL=https://127.0.0.1:1 VANTREL_REPORT_URL=https://127.0.0.1:1 \
    "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  wait_for 30 "the window did not show" find_window
  window_shown=$(now)
  wait_for 30 "the window drew no frame" first_frame_drawn
  first_frame=$(now)
}

# The idle seconds: CPU time and, at their end, the resident memory, from a
# window that did not change meanwhile. Sets idle_cpu and idle_rss.
measure_idle() {
  # A new window lays itself out over its first few frames.
  wait_for 10 "the window did not come to rest" window_still 1
  shot before_idle
  local before after
  before=$(cpu_ticks)
  sleep "$IDLE_SECONDS"
  after=$(cpu_ticks)
  idle_rss=$(rss_kb)
  shot after_idle
  ! differ before_idle after_idle || fail "the window changed during the idle seconds"
  alive || fail "the program ended or was stopped during the idle seconds"
  idle_cpu=$(awk -v b="$before" -v a="$after" -v t="$ticks" 'BEGIN { printf "%.3f", (a - b) / t }')
}

ms_since_start() { awk -v s="$start" -v t="$1" 'BEGIN { printf "%.0f", (t - s) * 1000 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# One run of the bare window; sets figures to "rss cpu drawn".
measure_bare() {
  what="run $run, bare window"
  window_name='^Bare window$'
  launch "$bare"
  local drawn
  drawn=$(ms_since_start "$first_frame")
  measure_idle
  xdotool windowfocus --sync "$window" || fail "the window never took the keyboard"
  xdotool key space
  wait_for 10 "the window did not answer Space after the idle seconds" changed_since_idle
  stop_program
  figures="$(mib "$idle_rss") $idle_cpu $drawn"
}

# One run of the program at PATH; sets figures to "shown drawn preview
# rss_empty cpu_empty rss_paused cpu_paused drawn_empty": times in ms, memory
# in MiB, CPU in seconds.
measure_program() {
  local name=$1 path=$2
  window_name='^Vantrel$'

  what="run $run, $name without a file"
  launch "$path"
  local empty_drawn
  empty_drawn=$(ms_since_start "$first_frame")
  measure_idle
  local empty_rss=$idle_rss empty_cpu=$idle_cpu
  # The drop zone, left of the settings column, lightens under the pointer.
  xdotool mousemove --window "$window" 300 400 || fail "the pointer could not be moved"
  wait_for 10 "the window did not answer the pointer after the idle seconds" changed_since_idle
  stop_program

  what="run $run, $name with a clip"
  launch "$path" "$clip"
  wait_for 30 "the clip did not show in the preview" clip_shows
  local preview_shown
  preview_shown=$(now)
  wait_for 10 "the clip did not play" clip_plays
  xdotool windowfocus --sync "$window" || fail "the window never took the keyboard"
  xdotool key space
  wait_for 10 "the clip did not pause after Space" clip_paused
  measure_idle
  # Idle, not frozen: it plays again at the next Space.
  xdotool key space
  wait_for 10 "the program did not answer Space after the idle seconds" clip_plays
  stop_program

  figures="$(ms_since_start "$window_shown") $(ms_since_start "$first_frame") $(ms_since_start "$preview_shown")"
  figures+=" $(mib "$empty_rss") $empty_cpu $(mib "$idle_rss") $idle_cpu $empty_drawn"
}

programs=("vantrel=$program")
[ -z "$baseline" ] || programs+=("baseline=$baseline")
for run in $(seq "$runs"); do
  measure_bare
  echo "$figures" >>"$work/bare"
  read -r rss cpu drawn <<<"$figures"
  echo "run $run of $runs: bare window: first frame $drawn ms, memory $rss MiB, idle CPU $cpu s"
  for entry in "${programs[@]}"; do
    name=${entry%%=*}
    measure_program "$name" "${entry#*=}"
    echo "$figures" >>"$work/$name"
    read -r shown drawn preview empty_rss empty_cpu paused_rss paused_cpu empty_drawn <<<"$figures"
    echo "run $run of $runs: $name: window ${shown} ms, first frame ${drawn} ms, preview ${preview} ms" \
      "(first frame without a file ${empty_drawn} ms); no file ${empty_rss} MiB, ${empty_cpu} s idle CPU;" \
      "paused clip ${paused_rss} MiB, ${paused_cpu} s idle CPU"
  done
done

# Median, lowest and highest of column COLUMN of FILE, printed with FORMAT.
summary() {
  cut -d' ' -f"$2" "$work/$1" | sort -g | awk -v fmt="$3" '
    { v[NR] = $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf fmt, median, v[1], v[NR]
    }'
}
median() { summary "$1" "$2" '%s\n' | cut -d' ' -f1; }
bare_rss=$(median bare 1)
echo "median of $runs runs (lowest .. highest), CPU over $IDLE_SECONDS idle seconds:"
summary bare 1 "bare Dear ImGui + GLFW window: memory %.1f MiB (%.1f .. %.1f)"
summary bare 2 ", CPU %.2f s (%.2f .. %.2f)"
summary bare 3 ", first frame %.0f ms (%.0f .. %.0f)\n"
for entry in "${programs[@]}"; do
  name=${entry%%=*}
  echo "$name (${entry#*=}):"
  summary "$name" 1 "  start-up with a clip, until the window shows:   %.0f ms (%.0f .. %.0f)\n"
  summary "$name" 2 "                         until the first frame:  %.0f ms (%.0f .. %.0f)\n"
  summary "$name" 3 "                         until the clip shows:   %.0f ms (%.0f .. %.0f)\n"
  summary "$name" 8 "  start-up without a file, until the first frame: %.0f ms (%.0f .. %.0f)\n"
  summary "$name" 4 "  memory, no file:     %.1f MiB (%.1f .. %.1f)"
  awk -v p="$(median "$name" 4)" -v b="$bare_rss" 'BEGIN { printf ", %.2f x the bare window\n", p / b }'
  summary "$name" 6 "  memory, paused clip: %.1f MiB (%.1f .. %.1f)"
  awk -v p="$(median "$name" 6)" -v b="$bare_rss" 'BEGIN { printf ", %.2f x the bare window\n", p / b }'
  summary "$name" 5 "  CPU, no file:        %.2f s (%.2f .. %.2f)\n"
  summary "$name" 7 "  CPU, paused clip:    %.2f s (%.2f .. %.2f)\n"
done
