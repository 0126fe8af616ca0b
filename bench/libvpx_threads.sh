#!/usr/bin/env bash
# The libvpx threading options side by side: each WebM job's own FFmpeg commands
# (from `vantrel-cli compress --dry-run --json`) run as they are and with the
# threading options taken out ("-row-mt 1", "-threads N"), one after the other
# on the same clip. Prints per clip and codec the wall time of each, the output
# sizes and their SSIM against the source, then the median speed-up (goal: at
# least 1.25 on 2 cores at the same size, within 2 %, and SSIM, within 0.001).
#
# The clips are generated, 12 s at 720x406 with sound: "wall" (a flat wall on
# one side, a busy street with grain on the other: uneven work across the
# picture), "still" (a still scene with one small moving part, lightly grainy) and
# "grain" (low light, heavy grain everywhere). Each is compressed to a 3 MB
# target as VP9 and as VP8. Pin it to the cores to measure: taskset -c 0,1 ...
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
# threading options removed when $2 is "without"; prints the wall seconds.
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
      if [ "$arg" = "-row-mt" ] || [ "$arg" = "-threads" ]; then skip=1; continue; fi
    fi
    args+=("$arg")
  done <"$1"
  seconds_since "$start"
}

ssim_of() {  # OUTPUT SOURCE
  ffmpeg -hide_banner -i "$1" -i "$2" -lavfi "[0:v][1:v]ssim" -f null - 2>&1 | sed -n 's/.*All:\([0-9.]*\).*/\1/p'
}

echo "making the clips ..."
make_webm_clips "$work/clips" wall still grain
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '%-6s %-4s %14s %14s %8s %12s %12s %9s %9s\n' clip codec "threaded (s)" "single (s)" speed-up \
  "threaded B" "single B" "SSIM thr" "SSIM one"
for clip in wall still grain; do
  for codec in Vp9 Vp8; do
    source_file="$work/clips/$clip.mp4"
    "$cli" compress --dry-run --json --hw-encoders none --set target_size=0 --set "custom_target_text=$TARGET_MB" \
      --set output_format=WebM --set "video_codec=$codec" --out-dir "$work/out" "$source_file" >"$work/plan.json"
    perl -MJSON::PP -e '
      my $plan = decode_json(join "", <STDIN>);
      for my $command (@{$plan->{commands}}) { print join("\0", @$command), "\0---\0"; }' \
      <"$work/plan.json" >"$work/commands"
    output=$(perl -MJSON::PP -e 'print decode_json(join "", <STDIN>)->{output_path}' <"$work/plan.json")
    mkdir -p "$work/out"
    threaded=$(run_commands "$work/commands" with)
    threaded_size=$(stat -c %s "$output")
    threaded_ssim=$(ssim_of "$output" "$source_file")
    rm -f "$output"
    single=$(run_commands "$work/commands" without)
    single_size=$(stat -c %s "$output")
    single_ssim=$(ssim_of "$output" "$source_file")
    rm -rf "$work/out" "$work"/tmp/vt_2pass_*
    speed_up=$(awk -v t="$threaded" -v s="$single" 'BEGIN { printf "%.2f", s / t }')
    printf '%-6s %-4s %14s %14s %8s %12s %12s %9s %9s\n' "$clip" "$codec" "$threaded" "$single" "$speed_up" \
      "$threaded_size" "$single_size" "$threaded_ssim" "$single_ssim"
    echo "$speed_up" >>"$work/speed_ups.$codec"
    awk -v a="$threaded_size" -v b="$single_size" -v x="$threaded_ssim" -v y="$single_ssim" 'BEGIN {
      d = a / b - 1; if (d < 0) d = -d; s = x - y; if (s < 0) s = -s
      if (d > 0.02 || s > 0.001) print "    size or SSIM differ beyond the bounds" }'
  done
done
for codec in Vp9 Vp8; do
  awk -v m="$(median <"$work/speed_ups.$codec")" -v c="$codec" 'BEGIN {
    printf "median speed-up %s: %.2f (goal >= 1.25: %s)\n", c, m, m >= 1.25 ? "met" : "not met" }'
done
