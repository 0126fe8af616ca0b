#!/usr/bin/env bash
# Wall time of a whole vantrel-cli job against the same FFmpeg command run directly,
# in quality mode (no size target), as a ratio (goal: at most 1.03).
#
# Makes a 12 s 1280x720 clip with sound, takes the job's exact FFmpeg command from
# `vantrel-cli compress --dry-run --json` ("commands"), and runs it directly with
# the runner's own "-progress pipe:1 -nostats" in front, so that both do the same
# encoding. After one untimed run of each, the two are timed in rounds, every
# other round in the opposite order; the ratio is that of the medians. The
# vantrel-cli time includes all it does around FFmpeg: describing the file
# (once: the job uses that description) while it learns the FFmpeg's dialect,
# the silence check of the audio track, naming the output, reading the
# progress. Hardware detection is left out (--hw-encoders none); it, the
# probe and the silence check are then timed on their own.
# With BEFORE_CLI, an earlier build runs the same job in each round too, so
# that both builds' overhead is measured under the same load.
#
#   bench/cli_overhead.sh
#   RUNS=n           timed runs of each (default 9)
#   VANTREL_CLI=path use this vantrel-cli instead of building one
#   BEFORE_CLI=path  also time this vantrel-cli (an earlier build)
set -euo pipefail

RUNS="${RUNS:-9}"
case "${1:-}" in
  "") ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: $0" >&2; exit 2 ;;
esac
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive whole number" >&2; exit 2; }

source "$(dirname "$0")/cli_bench_setup.sh"

# The FFmpeg that vantrel-cli finds on this system.
ffmpeg_path=""
for candidate in /usr/local/bin/ffmpeg /usr/bin/ffmpeg; do
  [ -x "$candidate" ] && { ffmpeg_path="$candidate"; break; }
done
[ -n "$ffmpeg_path" ] || { echo "no ffmpeg in /usr/local/bin or /usr/bin" >&2; exit 1; }

clip="$work/clip.mp4"
out="$work/out"
echo "making the clip ..."
"$ffmpeg_path" -y -hide_banner -loglevel error -f lavfi -i testsrc2=size=1280x720:rate=30:duration=12 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=12 \
  -c:v libx264 -preset ultrafast -crf 16 -pix_fmt yuv420p -c:a aac -b:a 192k "$clip"

job_options=(--hw-encoders none --set target_size=none --out-dir "$out")

"$cli" compress --dry-run --json "${job_options[@]}" "$clip" >"$work/plan.json"
perl -MJSON::PP -e '
  my $plan = decode_json(join "", <STDIN>);
  my @commands = @{$plan->{commands}};
  die "expected one FFmpeg command in quality mode, got " . scalar(@commands) . "\n" unless @commands == 1;
  print join("\0", "-progress", "pipe:1", "-nostats", @{$commands[0]}), "\0";' <"$work/plan.json" >"$work/command"
mapfile -d '' direct_args <"$work/command"
output="${direct_args[-1]}"

run_cli() {
  "$cli" compress --json "${job_options[@]}" "$clip" >/dev/null
}
run_before() {
  "$BEFORE_CLI" compress --json "${job_options[@]}" "$clip" >/dev/null
}
run_direct() {
  mkdir -p "$out"
  "$ffmpeg_path" "${direct_args[@]}" >/dev/null 2>&1
}

# Runs one of the two, checks that it wrote the planned output, and prints its size.
run_once() {  # run_cli | run_direct
  "$1" || { echo "$1 failed" >&2; return 1; }
  [ -f "$output" ] || { echo "$1 did not write $output" >&2; return 1; }
  stat -c %s "$output"
  rm -rf "$out"
}

# Times one run; prints its wall seconds and its CPU seconds (user and system
# time of all its processes), which other work on the machine disturbs less.
timed_run() {  # run_cli | run_direct
  local TIMEFORMAT='%R %U %S'
  if ! { time run_once "$1" >/dev/null 2>"$work/run.err"; } 2>"$work/time"; then
    cat "$work/run.err" >&2
    exit 1
  fi
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time"
}

echo "FFmpeg command: $ffmpeg_path $(printf "%q " "${direct_args[@]}")"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
cli_size=$(run_once run_cli)
direct_size=$(run_once run_direct)

# The extra wall seconds of each pair of neighbouring runs, which share the machine's load.
printf '%-4s %17s %17s %7s %17s %17s\n' run "vantrel-cli wall" "ffmpeg wall" extra "vantrel-cli CPU" "ffmpeg CPU"
for i in $(seq "$RUNS"); do
  # Every other round runs them the other way round, so that none always follows the same one.
  order=(run_cli run_direct)
  [ -z "${BEFORE_CLI:-}" ] || order+=(run_before)
  [ $((i % 2)) -eq 1 ] || order=($(printf '%s\n' "${order[@]}" | tac))
  for program in "${order[@]}"; do timed_run "$program" >"$work/$program.run"; done
  read -r cli_wall cli_cpu <"$work/run_cli.run"
  read -r direct_wall direct_cpu <"$work/run_direct.run"
  if [ -n "${BEFORE_CLI:-}" ]; then
    read -r before_wall _ <"$work/run_before.run"
    echo "$before_wall" >>"$work/before.wall"
  fi
  extra=$(awk -v c="$cli_wall" -v d="$direct_wall" 'BEGIN { printf "%.2f", c - d }')
  printf '%-4s %17s %17s %7s %17s %17s\n' "$i" "$cli_wall" "$direct_wall" "$extra" "$cli_cpu" "$direct_cpu"
  echo "$extra" >>"$work/extra.wall"
  echo "$cli_wall" >>"$work/cli.wall"
  echo "$direct_wall" >>"$work/direct.wall"
  echo "$cli_cpu" >>"$work/cli.cpu"
  echo "$direct_cpu" >>"$work/direct.cpu"
done

awk -v cw="$(median <"$work/cli.wall")" -v dw="$(median <"$work/direct.wall")" -v ew="$(median <"$work/extra.wall")" \
    -v cc="$(median <"$work/cli.cpu")" -v dc="$(median <"$work/direct.cpu")" \
    -v cs="$cli_size" -v ds="$direct_size" 'BEGIN {
  printf "median wall time: vantrel-cli %.2f s, ffmpeg directly %.2f s, ratio %.3f (goal <= 1.03: %s)\n",
         cw, dw, cw / dw, (cw / dw <= 1.03 ? "met" : "not met")
  printf "median extra wall time of vantrel-cli per job: %.2f s\n", ew
  printf "median CPU time:  vantrel-cli %.2f s, ffmpeg directly %.2f s, ratio %.3f\n", cc, dc, cc / dc
  printf "output sizes: vantrel-cli %d bytes, ffmpeg directly %d bytes (%s)\n",
         cs, ds, (cs == ds ? "the same encoding" : "they differ")
}'

if [ -n "${BEFORE_CLI:-}" ]; then
  awk -v bw="$(median <"$work/before.wall")" -v dw="$(median <"$work/direct.wall")" 'BEGIN {
    printf "median wall time of BEFORE_CLI: %.2f s, ratio %.3f to ffmpeg directly\n", bw, bw / dw }'
fi

# What the job's fixed cost is made of, each step on its own (median of RUNS):
# the description of the file, which the command line makes once and the job
# reuses, and the silence check, whose answer the first pass needs.
median_seconds() {  # COMMAND...
  local i start
  for i in $(seq "$RUNS"); do
    start=$(now)
    "$@" >/dev/null 2>&1
    seconds_since "$start"
    echo
  done | median
}
ffprobe_path="$(dirname "$ffmpeg_path")/ffprobe"
echo "the probe on its own: $(median_seconds "$ffprobe_path" -v quiet -print_format json -show_format -show_streams "$clip") s"
echo "the silence check on its own: $(median_seconds "$ffmpeg_path" -hide_banner -i "$clip" -t 12 -af volumedetect -vn \
  -f null /dev/null) s"
start=$(now)
"$cli" encoders >/dev/null
echo "hardware detection on its own (vantrel-cli encoders): $(seconds_since "$start") s"
