#!/usr/bin/env bash
# Measures the desktop program at rest on an X server of its own (Xvfb):
# the start-up time until the window shows and until its first frame is drawn,
# the CPU time used over ten idle seconds with a clip loaded and paused, and
# the resident memory with the file loaded.
#   bench/idle_cpu.sh [BUILD_DIR]     (default: build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
program="$build/vantrel"
[ -x "$program" ] || { echo "no program at $program (build the vantrel target first)" >&2; exit 1; }
for tool in Xvfb xdotool import ffmpeg; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
server_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody holds.
display=""
for n in $(seq 300 400); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display"
export HOME="$work/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"

clip="$work/clip.mp4"
ffmpeg -y -hide_banner -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30:duration=20 \
  -f lavfi -i sine=frequency=440:duration=20 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$clip"

now() { date +%s.%N; }
start=$(now)
"$program" "$clip" >/dev/null 2>&1 &
program_pid=$!

window=""
until window=$(xdotool search --name '^Vantrel$' 2>/dev/null | head -1) && [ -n "$window" ]; do sleep 0.01; done
window_shown=$(now)

# The first frame paints the page background #0B0C10 where the window starts black.
pixel() { import -window "$window" -crop 1x1+"$1"+"$2" -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
until [ "$(pixel 6 6)" = "#0B0C10" ]; do sleep 0.01; done
first_frame=$(now)

# Let the clip load and play a moment, then pause it with the Space key.
sleep 3
xdotool windowfocus --sync "$window"
xdotool key space
sleep 2

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program_pid/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$program_pid/status")

awk -v s="$start" -v w="$window_shown" -v f="$first_frame" -v b="$before" -v a="$after" -v t="$ticks" -v r="$rss_kb" 'BEGIN {
  printf "start-up until the window shows:   %.0f ms\n", (w - s) * 1000
  printf "start-up until the first frame:    %.0f ms\n", (f - s) * 1000
  printf "CPU time over 10 idle seconds:     %.2f s (%.1f%% of one core), paused clip loaded\n", (a - b) / t, (a - b) / t * 10
  printf "resident memory with a file loaded: %.1f MiB\n", r / 1024
}'
