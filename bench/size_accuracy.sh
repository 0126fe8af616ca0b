#!/usr/bin/env bash
# How close vantrel-cli lands to a size target, against the by-hand method.
#
# Makes a matrix of clips with FFmpeg's lavfi sources (lengths, frame sizes, easy
# and hard content, with and without sound), compresses each to targets below what
# the clip needs at good quality, and prints per job: the clip, the target, the
# output size, the fill (output / target, 1 MB = 1048576 bytes), the size passes
# used (the first encode plus any size-correction passes, counted from the distinct
# pass statuses of the JSON progress events) and the wall seconds; then the jobs
# over their target and the median fill.
#
# The baseline runs the same jobs by hand: video bitrate = target / duration minus
# the audio (128 kbps when the clip has sound), FFmpeg two-pass libx264 medium.
# Jobs run software-only (--hw-encoders none), as this machine has no GPU.
#
#   bench/size_accuracy.sh [--quick]
#   MATRIX=quick|full        the matrix to run (default full: 19 jobs of each method, about 12 minutes
#                            on 2 busy cores; quick: 3 jobs of each, under a minute)
#   VANTREL_CLI=path         use this vantrel-cli instead of building one
set -euo pipefail

MATRIX="${MATRIX:-full}"
case "${1:-}" in
  --quick) MATRIX=quick ;;
  "") ;;
  -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

# Per clip: content (easy = testsrc2, hard = testsrc2 with moving noise, mixed =
# easy first half and hard second half, fractal = a mandelbrot zoom, audio =
# testsrc2 with a sine tone), frame size, seconds, targets in MB.
FULL_MATRIX=(
  "easy 640x360 20 1"
  "easy 640x360 60 2 5"
  "easy 1280x720 5 1"
  "easy 1280x720 20 2 5"
  "easy 1280x720 60 5"
  "hard 640x360 5 1 2"
  "hard 640x360 20 2 5"
  "hard 640x360 60 5"
  "hard 1280x720 20 5"
  "mixed 1280x720 20 2"
  "fractal 640x360 20 1"
  "audio 640x360 20 1 2"
  "audio 640x360 60 2"
  "audio 1280x720 60 5"
)
QUICK_MATRIX=(
  "easy 640x360 20 1"
  "hard 640x360 5 1"
  "audio 640x360 20 1"
)
case "$MATRIX" in
  full) matrix=("${FULL_MATRIX[@]}") ;;
  quick) matrix=("${QUICK_MATRIX[@]}") ;;
  *) echo "MATRIX must be quick or full, not '$MATRIX'" >&2; exit 2 ;;
esac

source "$(dirname "$0")/cli_bench_setup.sh"
run_start=$(now)
for method in vantrel baseline; do touch "$work/$method".{fills,over,failed}; done

BASELINE_AUDIO_KBPS=128
BYTES_PER_MB=1048576

make_clip() {  # KIND SIZE SECONDS PATH
  local args=(-f lavfi -i "testsrc2=size=$2:rate=30")
  case "$1" in
    easy) ;;
    hard) args+=(-vf "noise=alls=20:allf=t+u") ;;
    mixed) args+=(-vf "noise=alls=20:allf=t+u:enable='gte(t,$3/2)'") ;;
    fractal) args=(-f lavfi -i "mandelbrot=size=$2:rate=30") ;;
    audio) args+=(-f lavfi -i "sine=frequency=440:sample_rate=44100" -c:a aac -b:a 192k) ;;
  esac
  # A high-quality source, so that every target means real compression.
  ffmpeg -y -hide_banner -loglevel error "${args[@]}" -t "$3" -c:v libx264 -preset ultrafast -crf 16 -pix_fmt yuv420p "$4"
}

# vantrel-cli's JSON events in, one line out: "done<TAB>OUTPUT<TAB>PASSES" or
# "failed<TAB>ERROR".
read_events() {
  perl -MJSON::PP -ne '
    BEGIN { binmode STDOUT, ":utf8"; our (%passes, $end) }
    my $event = eval { decode_json($_) } or next;
    if ($event->{event} eq "progress") {
      $passes{$event->{status}} = 1 if $event->{status} =~ /^(Pass 2\/2 encoding|Encoding \(|Adjusting size)/;
    } elsif ($event->{event} eq "done") {
      $end = "done\t$event->{output}\t";
    } elsif ($event->{event} eq "failed") {
      $end = "failed\t$event->{error}";
    } elsif ($event->{event} eq "cancelled") {
      $end = "failed\tcancelled";
    }
    END { $end //= "failed\tno result event"; $end .= scalar(keys %passes) if $end =~ /^done/; print "$end\n" }'
}

header() { printf '%-20s %6s %12s %6s %6s %8s\n' clip "target" "output bytes" fill passes seconds; }
row() { printf '%-20s %6s %12s %6s %6s %8s\n' "$@"; }

# Records one finished job of METHOD and prints its row.
record() {  # METHOD CLIP TARGET OUTPUT PASSES SECONDS
  local size fill
  size=$(stat -c %s "$4")
  fill=$(awk -v s="$size" -v t="$3" -v b="$BYTES_PER_MB" 'BEGIN { printf "%.3f", s / (t * b) }')
  row "$2" "$3 MB" "$size" "$fill" "$5" "$6"
  echo "$fill" >>"$work/$1.fills"
  if awk -v s="$size" -v t="$3" -v b="$BYTES_PER_MB" 'BEGIN { exit !(s > t * b) }'; then
    echo "  $2, target $3 MB: $size bytes, fill $fill, $5 size passes" >>"$work/$1.over"
  fi
}

record_failure() {  # METHOD CLIP TARGET SECONDS ERROR
  row "$2" "$3 MB" failed - - "$4"
  echo "  $2, target $3 MB: $5" >>"$work/$1.failed"
}

summary() {  # METHOD TITLE
  local done over failed
  done=$(wc -l <"$work/$1.fills")
  over=$(wc -l <"$work/$1.over")
  failed=$(wc -l <"$work/$1.failed")
  echo "summary ($2): $((done + failed)) jobs, $over over target, $failed failed, median fill $(median <"$work/$1.fills")," \
    "fill range $(sort -g "$work/$1.fills" | head -1)..$(sort -g "$work/$1.fills" | tail -1)"
  [ "$over" -eq 0 ] || { echo "over target:"; cat "$work/$1.over"; }
  [ "$failed" -eq 0 ] || { echo "failed:"; cat "$work/$1.failed"; }
}

compress_with_vantrel() {  # CLIP_NAME CLIP TARGET
  local out="$work/out" start seconds outcome detail passes
  rm -rf "$out"
  start=$(now)
  "$cli" compress --json --hw-encoders none --set target_size=0 --set "custom_target_text=$3" --out-dir "$out" "$2" \
    >"$work/events.jsonl" 2>"$work/stderr.txt" || true
  seconds=$(seconds_since "$start")
  IFS=$'\t' read -r outcome detail passes < <(read_events <"$work/events.jsonl")
  if [ "$outcome" = done ]; then
    record vantrel "$1" "$3" "$detail" "$passes" "$seconds"
  else
    record_failure vantrel "$1" "$3" "$seconds" "$detail $(tail -3 "$work/stderr.txt" | tr '\n' ' ')"
  fi
  rm -rf "$out"
}

compress_by_hand() {  # CLIP_NAME CLIP TARGET SECONDS HAS_AUDIO
  local out="$work/baseline.mp4" log="$work/tmp/baseline_2pass" start seconds audio_kbps=0 video_kbps
  [ "$5" = yes ] && audio_kbps=$BASELINE_AUDIO_KBPS
  video_kbps=$(awk -v t="$3" -v d="$4" -v a="$audio_kbps" -v b="$BYTES_PER_MB" \
    'BEGIN { printf "%d", t * b * 8 / d / 1000 - a }')
  start=$(now)
  if ffmpeg -y -hide_banner -loglevel error -i "$2" -c:v libx264 -preset medium -b:v "${video_kbps}k" \
       -pass 1 -passlogfile "$log" -an -f null /dev/null &&
     ffmpeg -y -hide_banner -loglevel error -i "$2" -c:v libx264 -preset medium -b:v "${video_kbps}k" \
       -pass 2 -passlogfile "$log" -c:a aac -b:a "${BASELINE_AUDIO_KBPS}k" "$out" 2>"$work/stderr.txt"; then
    record baseline "$1" "$3" "$out" 1 "$(seconds_since "$start")"
  else
    record_failure baseline "$1" "$3" "$(seconds_since "$start")" "$(tail -3 "$work/stderr.txt" | tr '\n' ' ')"
  fi
  rm -f "$out" "$log"*
}

echo "making ${#matrix[@]} clips ($MATRIX matrix) ..."
mkdir -p "$work/clips"
jobs=()  # "CLIP_NAME PATH SECONDS HAS_AUDIO TARGET"
for entry in "${matrix[@]}"; do
  read -r kind size secs targets <<<"$entry"
  name="$kind-$size-${secs}s"
  clip="$work/clips/$name.mp4"
  make_clip "$kind" "$size" "$secs" "$clip"
  has_audio=no
  [ "$kind" = audio ] && has_audio=yes
  for target in $targets; do jobs+=("$name $clip $secs $has_audio $target"); done
done

echo
echo "== vantrel-cli (size target, software encoder) =="
header
for job in "${jobs[@]}"; do
  read -r name clip secs has_audio target <<<"$job"
  compress_with_vantrel "$name" "$clip" "$target"
done
summary vantrel "vantrel-cli"

echo
echo "== by hand (bitrate = target / duration - audio, two-pass libx264 medium) =="
header
for job in "${jobs[@]}"; do
  read -r name clip secs has_audio target <<<"$job"
  compress_by_hand "$name" "$clip" "$target" "$secs" "$has_audio"
done
summary baseline "by hand"

echo
echo "total run time: $(seconds_since "$run_start") s"
