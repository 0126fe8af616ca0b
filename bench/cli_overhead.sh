#!/usr/bin/env bash
# Wall time of a whole vantrel-cli job against the same FFmpeg commands run directly,
# as a ratio (goal: at most 1.03), in quality mode (one run) and with a size target
# (the first size pass: an analysis run and an encoding run).
#
# Makes a 12 s 1280x720 clip with sound, takes the job's exact FFmpeg commands from
# `vantrel-cli compress --dry-run --json` ("commands"), and runs them directly with
# the runner's own "-progress pipe:1 -nostats" in front, so that both do the same
# encoding. After one untimed run of each, the two are timed in rounds, every
# other round in the opposite order; the ratio is that of the medians. The
# vantrel-cli time includes all it does around FFmpeg: describing the file
# (once: the job uses that description) while it learns the FFmpeg's dialect,
# the silence check of the audio track (before the run in quality mode, beside
# the analysis run with a target), naming the output, reading the progress.
# Hardware detection is left out (--hw-encoders none); it, the probe and the
# silence check are then timed on their own.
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

# Both builds run the job of LABEL and its FFmpeg commands by hand in rounds.
#   compare LABEL JOB OPTIONS...
compare() {
  local label=$1; shift
  job_options=(--hw-encoders none --out-dir "$out" "$@")
  rm -f "$work"/*.wall "$work"/*.cpu
  "$cli" compress --dry-run --json "${job_options[@]}" "$clip" >"$work/plan.json"
  # Each command NUL-terminated, the commands separated by an empty one.
  perl -MJSON::PP -e '
    my $plan = decode_json(join "", <STDIN>);
    for my $command (@{$plan->{commands}}) {
      print join("\0", "-progress", "pipe:1", "-nostats", @$command), "\0\0";
    }' <"$work/plan.json" >"$work/commands"
  direct_commands=()
  local arg command=()
  while IFS= read -r -d '' arg; do
    if [ -z "$arg" ]; then direct_commands+=("$(printf '%q ' "${command[@]}")"); command=(); else command+=("$arg"); fi
  done <"$work/commands"
  output=$(perl -MJSON::PP -e 'print decode_json(join "", <STDIN>)->{output_path}' <"$work/plan.json")

  echo "=== $label: ${#direct_commands[@]} FFmpeg run(s) ==="
  for command in "${direct_commands[@]}"; do echo "FFmpeg command: $ffmpeg_path $command"; done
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
      -v cs="$cli_size" -v ds="$direct_size" -v label="$label" 'BEGIN {
    printf "%s: median wall time: vantrel-cli %.2f s, ffmpeg directly %.2f s, ratio %.3f (goal <= 1.03: %s)\n",
           label, cw, dw, cw / dw, (cw / dw <= 1.03 ? "met" : "not met")
    printf "%s: median extra wall time of vantrel-cli per job: %.2f s\n", label, ew
    printf "%s: median CPU time:  vantrel-cli %.2f s, ffmpeg directly %.2f s, ratio %.3f\n", label, cc, dc, cc / dc
    printf "%s: output sizes: vantrel-cli %d bytes, ffmpeg directly %d bytes (%s)\n",
           label, cs, ds, (cs == ds ? "the same encoding" : sprintf("they differ by %.2f %%", 100 * (cs - ds) / ds))
  }'

  if [ -n "${BEFORE_CLI:-}" ]; then
    awk -v bw="$(median <"$work/before.wall")" -v dw="$(median <"$work/direct.wall")" -v label="$label" 'BEGIN {
      printf "%s: median wall time of BEFORE_CLI: %.2f s, ratio %.3f to ffmpeg directly\n", label, bw, bw / dw }'
  fi
}

run_cli() {
  "$cli" compress --json "${job_options[@]}" "$clip" >/dev/null
}
run_before() {
  "$BEFORE_CLI" compress --json "${job_options[@]}" "$clip" >/dev/null
}
run_direct() {
  local command
  mkdir -p "$out"
  for command in "${direct_commands[@]}"; do
    eval "\"\$ffmpeg_path\" $command" >/dev/null 2>&1 || return 1
  done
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

compare "quality mode" --set target_size=none
# With a size target the first size pass is an analysis run, which has no
# audio, and the encoding run; the silence check runs beside the analysis run.
compare "size target" --set target_size=0 --set custom_target_text=5

# What the job's fixed cost is made of, each step on its own (median of RUNS):
# the description of the file, which the command line makes once and the job
# reuses, and the silence check, whose answer a single-run job waits for.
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
