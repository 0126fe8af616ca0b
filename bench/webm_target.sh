#!/usr/bin/env bash
# How long a user waits for a WebM size target, how many encodes it costs and
# how full it fills the target.
#
# Compresses generated footage (bench/webm_clips.sh: 10 s at 720x406 with
# sound) to WebM size targets with VP9 and VP8 through vantrel-cli, and prints
# per job and build the attempts (the first encode plus any size-correction
# passes, counted from the distinct encoding statuses of the JSON progress
# events), the output size, the fill (output / target, 1 MB = 1048576 bytes),
# the SSIM of the picture against the source and the wall seconds of the
# whole job. Then per build: the jobs over their target or with more than one
# attempt, the lowest fill, the mean SSIM and the seconds of all jobs (goal:
# one attempt everywhere, fill >= 0.90), and each other build's seconds
# against this one's.
#
# Other builds, given as LABEL=PATH, run each job just before this one does,
# so that both meet the same load; BEFORE_CLI=path is the same as before=path.
#
#   bench/webm_target.sh [LABEL=VANTREL_CLI ...]
#   VANTREL_CLI=path   use this vantrel-cli instead of building one
#   BEFORE_CLI=path    also run the jobs through this one (an earlier build)
set -euo pipefail

others=()
for argument in "$@"; do
  case "$argument" in
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    [A-Za-z]*=?*) others+=("$argument") ;;
    *) echo "usage: $0 [LABEL=VANTREL_CLI ...]" >&2; exit 2 ;;
  esac
done
[ -z "${BEFORE_CLI:-}" ] || others=("before=$BEFORE_CLI" "${others[@]}")

source "$(dirname "$0")/cli_bench_setup.sh"
source "$(dirname "$0")/webm_clips.sh"

labels=()
declare -A program_of
for entry in "${others[@]}"; do
  label=${entry%%=*}
  path=${entry#*=}
  [ -x "$path" ] || { echo "$label: $path is not an executable" >&2; exit 1; }
  [ "$label" != now ] && [ -z "${program_of[$label]:-}" ] || { echo "the label $label is taken" >&2; exit 2; }
  labels+=("$label")
  program_of[$label]=$(realpath "$path")
done
labels+=(now)
program_of[now]=$cli

# clip codec target_mb
JOBS=(
  "wall Vp9 2"
  "still Vp9 1"
  "pan Vp9 3"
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

run_job() {  # LABEL CLIP CODEC TARGET
  local label=$1 clip=$2 codec=$3 target=$4 start seconds outcome detail attempts size fill ssim
  rm -rf "$work/out"
  start=$(now)
  "${program_of[$label]}" compress --json --hw-encoders none --set target_size=0 --set "custom_target_text=$target" \
    --set output_format=WebM --set "video_codec=$codec" --out-dir "$work/out" "$work/clips/$clip.mp4" \
    >"$work/events.jsonl" 2>"$work/stderr.txt" </dev/null || true
  seconds=$(seconds_since "$start")
  IFS=$'\t' read -r outcome detail attempts < <(read_events <"$work/events.jsonl")
  if [ "$outcome" != done ]; then
    printf '%-6s %-4s %6s %-8s %s\n' "$clip" "$codec" "$target MB" "$label" "failed: $detail"
    echo "  $clip $codec: failed: $detail" >>"$work/$label.notes"
    return
  fi
  size=$(stat -c %s "$detail")
  fill=$(awk -v s="$size" -v t="$target" -v b="$BYTES_PER_MB" 'BEGIN { printf "%.3f", s / (t * b) }')
  ssim=$(ssim_of "$detail" "$work/clips/$clip.mp4")
  printf '%-6s %-4s %6s %-8s %8s %10s %6s %8s %8s\n' "$clip" "$codec" "$target MB" "$label" "$attempts" "$size" \
    "$fill" "$ssim" "$seconds"
  echo "$fill" >>"$work/$label.fills"
  echo "$ssim" >>"$work/$label.ssims"
  echo "$seconds" >>"$work/$label.seconds"
  awk -v f="$fill" 'BEGIN { exit !(f > 1) }' && echo "  $clip $codec: over the target (fill $fill)" >>"$work/$label.notes"
  [ "$attempts" -eq 1 ] || echo "  $clip $codec: $attempts attempts" >>"$work/$label.notes"
}

sum_of() { awk '{ s += $1 } END { printf "%.1f", s }' "$1"; }

echo "making the clips ..."
make_webm_clips "$work/clips" wall still pan zoom cuts
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for label in "${labels[@]}"; do : >"$work/$label.notes"; : >"$work/$label.fills"; : >"$work/$label.ssims"; : >"$work/$label.seconds"; done
printf '%-6s %-4s %6s %-8s %8s %10s %6s %8s %8s\n' clip codec target build attempts "output B" fill SSIM seconds
for entry in "${JOBS[@]}"; do
  read -r clip codec target <<<"$entry"
  for label in "${labels[@]}"; do run_job "$label" "$clip" "$codec" "$target"; done
done

echo
for label in "${labels[@]}"; do
  awk -v label="$label" -v lowest="$(sort -g "$work/$label.fills" | head -1)" -v n="$(wc -l <"$work/$label.notes")" \
      -v ssim="$(awk '{ s += $1 } END { if (NR) printf "%.5f", s / NR }' "$work/$label.ssims")" \
      -v total="$(sum_of "$work/$label.seconds")" 'BEGIN {
    printf "%s: lowest fill %.3f, %d jobs failed, over the target or with more than one attempt, mean SSIM %s, %s s in all",
           label, lowest, n, ssim, total
    printf " (goal: none, fill >= 0.90: %s)\n", ((n == 0 && lowest >= 0.90) ? "met" : "not met") }'
  cat "$work/$label.notes"
done
for label in "${labels[@]}"; do
  [ "$label" = now ] && continue
  awk -v label="$label" -v other="$(sum_of "$work/$label.seconds")" -v current="$(sum_of "$work/now.seconds")" 'BEGIN {
    printf "whole jobs: %s %.1f s, now %.1f s (now takes %.2f x the time)\n", label, other, current, current / other }'
done
