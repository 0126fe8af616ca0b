#!/usr/bin/env bash
# How many encodes a WebM size target costs, and how full it fills the target.
#
# Compresses generated footage (bench/webm_clips.sh: 12 s at 720x406 with
# sound) to WebM size targets with VP9 and VP8 through vantrel-cli, and prints
# per job the attempts (the first encode plus any size-correction passes,
# counted from the distinct encoding statuses of the JSON progress events),
# the output size, the fill (output / target, 1 MB = 1048576 bytes) and the
# wall seconds; then the jobs over their target, the jobs that took more than
# one attempt and the lowest fill (goal: one attempt everywhere, fill >= 0.90).
# With BEFORE_CLI, the same jobs run through that vantrel-cli first, side by side.
#
#   bench/webm_target.sh
#   VANTREL_CLI=path   use this vantrel-cli instead of building one
#   BEFORE_CLI=path    also run the jobs through this one (an earlier build)
set -euo pipefail

case "${1:-}" in
  "") ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: $0" >&2; exit 2 ;;
esac

source "$(dirname "$0")/cli_bench_setup.sh"
source "$(dirname "$0")/webm_clips.sh"

# clip codec target_mb
JOBS=(
  "wall Vp9 2"
  "still Vp9 2"
  "zoom Vp9 2"
  "cuts Vp9 3"
  "wall Vp8 2"
  "zoom Vp8 2"
)
BYTES_PER_MB=1048576

# vantrel-cli's JSON events in, "done<TAB>OUTPUT<TAB>ATTEMPTS" or "failed<TAB>ERROR" out.
read_events() {
  perl -MJSON::PP -ne '
    BEGIN { our (%attempts, $end) }
    my $event = eval { decode_json($_) } or next;
    if ($event->{event} eq "progress") {
      $attempts{$event->{status}} = 1 if $event->{status} =~ /^(Pass 2\/2 encoding|Encoding \(|Adjusting size)/;
    } elsif ($event->{event} eq "done") {
      $end = "done\t$event->{output}\t";
    } elsif ($event->{event} eq "failed" || $event->{event} eq "cancelled") {
      $end = "failed\t" . ($event->{error} // "cancelled");
    }
    END { $end //= "failed\tno result event"; $end .= scalar(keys %attempts) if $end =~ /^done/; print "$end\n" }'
}

run_jobs() {  # CLI LABEL
  local program=$1 label=$2 entry clip codec target start seconds outcome detail attempts size fill
  echo
  echo "== $label =="
  printf '%-6s %-4s %6s %9s %12s %6s %8s\n' clip codec target attempts "output B" fill seconds
  : >"$work/$label.fills"
  : >"$work/$label.notes"
  for entry in "${JOBS[@]}"; do
    read -r clip codec target <<<"$entry"
    rm -rf "$work/out"
    start=$(now)
    "$program" compress --json --hw-encoders none --set target_size=0 --set "custom_target_text=$target" \
      --set output_format=WebM --set "video_codec=$codec" --out-dir "$work/out" "$work/clips/$clip.mp4" \
      >"$work/events.jsonl" 2>"$work/stderr.txt" </dev/null || true
    seconds=$(seconds_since "$start")
    IFS=$'\t' read -r outcome detail attempts < <(read_events <"$work/events.jsonl")
    if [ "$outcome" != done ]; then
      printf '%-6s %-4s %6s %9s\n' "$clip" "$codec" "$target MB" failed
      echo "  $clip $codec: failed: $detail" >>"$work/$label.notes"
      continue
    fi
    size=$(stat -c %s "$detail")
    fill=$(awk -v s="$size" -v t="$target" -v b="$BYTES_PER_MB" 'BEGIN { printf "%.3f", s / (t * b) }')
    printf '%-6s %-4s %6s %9s %12s %6s %8s\n' "$clip" "$codec" "$target MB" "$attempts" "$size" "$fill" "$seconds"
    echo "$fill" >>"$work/$label.fills"
    echo "$seconds" >>"$work/$label.seconds"
    awk -v f="$fill" 'BEGIN { exit !(f > 1) }' && echo "  $clip $codec: over the target (fill $fill)" >>"$work/$label.notes"
    [ "$attempts" -eq 1 ] || echo "  $clip $codec: $attempts attempts" >>"$work/$label.notes"
  done
  awk -v lowest="$(sort -g "$work/$label.fills" | head -1)" -v n="$(wc -l <"$work/$label.notes")" \
      -v total="$(awk '{ s += $1 } END { printf "%.1f", s }' "$work/$label.seconds")" 'BEGIN {
    printf "summary: lowest fill %.3f, %d jobs over the target or with more than one attempt, %s s in all", lowest, n, total
    printf " (goal: none, fill >= 0.90: %s)\n", (n == 0 && lowest >= 0.90) ? "met" : "not met" }'
  cat "$work/$label.notes"
}

echo "making the clips ..."
make_webm_clips "$work/clips" wall still zoom cuts
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
if [ -n "${BEFORE_CLI:-}" ]; then
  [ -x "$BEFORE_CLI" ] || { echo "BEFORE_CLI=$BEFORE_CLI is not an executable" >&2; exit 1; }
  run_jobs "$(realpath "$BEFORE_CLI")" before
fi
run_jobs "$cli" now
