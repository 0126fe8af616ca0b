#!/usr/bin/env bash
# VP9's row threading side by side: each VP9 job's own FFmpeg commands (from
# `vantrel-cli compress --dry-run --json`) run as they are and with "-row-mt 1"
# taken out, one after the other on the same clip. Prints per clip the wall
# time of each, the output sizes and their SSIM against the source, then the
# median speed-up (goal: at least 1.25 on 2 cores at the same size, within
# 2 %, and SSIM, within 0.001). VP8 gets no threading option: FFmpeg already
# gives libvpx one thread per usable processor.
#
# The clips are generated (bench/webm_clips.sh), 10 s at 720x406 with sound:
# "wall" (a flat wall on one side, a busy street with grain on the other:
# uneven work across the picture), "still" (a still scene with one small
# moving part, lightly grainy), "pan" (a camera pan over a detailed scene) and
# "grain" (low light, heavy grain everywhere). Each is compressed to a 3 MB
# target, which libvpx encodes in two passes. Pin it to the cores to measure:
# taskset -c 0,1 ...
#
#   bench/libvpx_threads.sh
#   VANTREL_CLI=path use this vantrel-cli instead of building one
set -euo pipefail

case "${1:-}" in
  "") ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: $0" >&2; exit 2 ;;
esac

source "$(dirname "$0")/cli_bench_setup.sh"
source "$(dirname "$0")/webm_clips.sh"

TARGET_MB=3

# Runs the commands in the NUL-separated file $1 with "---" between commands,
# "-row-mt 1" removed when $2 is "without"; prints the wall seconds.
run_commands() {  # COMMAND_FILE with|without
  local start args=() arg skip=0
  start=$(now)
  while IFS= read -r -d '' arg; do
    if [ "$arg" = "---" ]; then
      ffmpeg -loglevel error "${args[@]}" </dev/null
      args=()
      continue
    fi
    if [ "$2" = without ]; then
      if [ "$skip" -eq 1 ]; then skip=0; continue; fi
      if [ "$arg" = "-row-mt" ]; then skip=1; continue; fi
    fi
    args+=("$arg")
  done <"$1"
  seconds_since "$start"
}

echo "making the clips ..."
CLIPS=(wall still pan grain)
make_webm_clips "$work/clips" "${CLIPS[@]}"
echo "$(ffmpeg -hide_banner -version | head -1); load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# Runs the commands with or without row threading; prints the wall
# seconds, the output's size and its SSIM against the source.
measure() {  # with|without SOURCE OUTPUT
  local seconds
  mkdir -p "$work/out"
  seconds=$(run_commands "$work/commands" "$1")
  echo "$seconds $(stat -c %s "$3") $(ssim_of "$3" "$2")"
  rm -rf "$work/out" "$work"/tmp/vt_2pass_*
}

printf '%-6s %10s %12s %8s %10s %12s %10s %11s\n' clip "with (s)" "without (s)" speed-up "with B" "without B" \
  "SSIM with" "SSIM w/o"
case_number=0
for clip in "${CLIPS[@]}"; do
  source_file="$work/clips/$clip.mp4"
  "$cli" compress --dry-run --json --hw-encoders none --set target_size=0 --set "custom_target_text=$TARGET_MB" \
    --set output_format=WebM --set video_codec=Vp9 --out-dir "$work/out" "$source_file" >"$work/plan.json"
  perl -MJSON::PP -e '
    my $plan = decode_json(join "", <STDIN>);
    for my $command (@{$plan->{commands}}) { print join("\0", @$command), "\0---\0"; }' \
    <"$work/plan.json" >"$work/commands"
  output=$(perl -MJSON::PP -e 'print decode_json(join "", <STDIN>)->{output_path}' <"$work/plan.json")
  tr '\0' '\n' <"$work/commands" | grep -qx -- -row-mt || { echo "the VP9 job's commands lack -row-mt" >&2; exit 1; }
  # Every other clip starts without the option, so that neither side always runs first.
  # $(...) waits for a measurement to end, its clean-up included, before the next starts.
  if [ $((case_number % 2)) -eq 0 ]; then
    with=$(measure with "$source_file" "$output")
    without=$(measure without "$source_file" "$output")
  else
    without=$(measure without "$source_file" "$output")
    with=$(measure with "$source_file" "$output")
  fi
  read -r with_s with_b with_ssim <<<"$with"
  read -r without_s without_b without_ssim <<<"$without"
  case_number=$((case_number + 1))
  speed_up=$(awk -v t="$with_s" -v s="$without_s" 'BEGIN { printf "%.2f", s / t }')
  printf '%-6s %10s %12s %8s %10s %12s %10s %11s\n' "$clip" "$with_s" "$without_s" "$speed_up" \
    "$with_b" "$without_b" "$with_ssim" "$without_ssim"
  echo "$speed_up" >>"$work/speed_ups"
  awk -v a="$with_b" -v b="$without_b" -v x="$with_ssim" -v y="$without_ssim" 'BEGIN {
    d = a / b - 1; if (d < 0) d = -d; s = x - y; if (s < 0) s = -s
    if (d > 0.02 || s > 0.001) printf "    size (%+.1f %%) or SSIM (%+.4f) differ beyond the bounds\n", 100 * (a / b - 1), x - y }'
done
awk -v m="$(median <"$work/speed_ups")" 'BEGIN {
  printf "median speed-up: %.2f (goal >= 1.25: %s)\n", m, (m >= 1.25 ? "met" : "not met") }'
