#!/usr/bin/env bash
# Fault injection: starts a vantrel-cli job, waits until it reports progress,
# ends the program at a random moment after that with SIGTERM or SIGKILL, and
# looks at what the run left behind. The moment is drawn from the time the
# same job takes, measured once for each kind before the rounds, so that the
# signal finds some stage of it running (an analysis or encoding pass, the MP3):
#   - processes: an FFmpeg or ffprobe still running on the job's files;
#   - partial outputs: any file in the output folder but the finished outputs
#     the run reported as done;
#   - temporary files: anything in the temporary folder.
# A SIGTERM must end the program with status 130 and leave nothing once it
# has exited; only a job that had reported itself done by the time of the
# signal may end with 0 instead. A SIGKILL gives the program no chance: its FFmpeg must still die
# with it, and the next start of the program must remove what the run left,
# so the files are looked at after that next start. The jobs alternate
# between a two-pass encode to a size target and a separated export (video
# plus MP3); a job left alone before the rounds must succeed and leave no
# temporary file. A round counts as interrupting an encode when an FFmpeg of the
# job ran as the signal was sent and the program ended by it; the run fails
# when no round did, since then it tested nothing.
#   bench/fault_injection.sh [ROUNDS]      (default 20; stops by itself)
# VANTREL_CLI=path uses that vantrel-cli instead of building one (see
# cli_bench_setup.sh). Exit status 1 when anything leaked, a program ended
# with the wrong status or did not end in time, or no round interrupted an encode.
set -uo pipefail
source "$(dirname "$0")/cli_bench_setup.sh"

rounds="${1:-20}"
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a positive number" >&2; exit 2; }

# Time limits, in seconds: for the first progress event, for the program to
# end after its signal, and for the next start's job on a tiny clip.
PROGRESS_LIMIT=60
EXIT_LIMIT=30
NEXT_START_LIMIT=120

out="$work/out"
next_out="$work/next"
mkdir -p "$out" "$next_out"
clip="$work/clip.mp4"
tiny="$work/tiny.mp4"
ffmpeg -v error -y -f lavfi -i testsrc2=size=640x360:rate=25:duration=8 -f lavfi -i sine=frequency=440:duration=8 \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$clip"
ffmpeg -v error -y -f lavfi -i testsrc2=size=64x48:rate=10:duration=0.5 -c:v libx264 -pix_fmt yuv420p "$tiny"

# Processes whose command line names the output or the temporary folder: only
# the encoders and probes of a job do (the program itself names the output
# folder as an option, so its own id is left out).
job_processes() {
  local program_pid=$1
  local pid
  for pid in $(pgrep -f -- "$out|$TMPDIR" 2>/dev/null); do
    [ "$pid" = "$program_pid" ] || [ "$pid" = "$$" ] || echo "$pid"
  done
}

# What is still running half a second after the program ended: a killed
# child is gone as soon as the system has delivered the signal, while an
# orphaned encoder would run on for seconds.
leftover_processes() {
  local program_pid=$1 pid
  sleep 0.5
  for pid in $(job_processes "$program_pid"); do
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null
    echo
    kill -KILL "$pid" 2>/dev/null
  done
}

# Waits up to SECONDS for the command to succeed, trying every 50 ms.
wait_until() {
  local seconds=$1; shift
  local tries=$((seconds * 20))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}
reported_progress() { grep -q '"event":"progress"' "$1"; }

# Starts a job in the background: `program` is the id of vantrel-cli, whose
# events go to EVENTS. A subshell of its own waits for it and writes its exit
# status to `status_file`, so that this shell never reports the programs the
# rounds kill.
#   start_job EVENTS JOB_OPTIONS...
start_job() {
  local events=$1; shift
  rm -f "$work/pid" "$status_file"
  ( "$cli" compress --json --hw-encoders none --out-dir "$out" "$@" "$clip" >"$events" 2>/dev/null &
    echo $! >"$work/pid"
    wait $!
    echo $? >"$status_file" ) 2>/dev/null &
  waiter=$!
  wait_until 10 test -s "$work/pid" || { echo "vantrel-cli did not start" >&2; exit 1; }
  program=$(cat "$work/pid")
}
ended() { test -s "$status_file"; }
status_file="$work/status"

two_pass=(--set target_size=1)
separated=(--export separated)
# Sets VARIABLE to how long a job of this kind runs, in milliseconds, from
# its first progress event to its end, left alone. A job that fails or runs
# too long on its own stops the benchmark, which could test nothing with it.
#   measure_job VARIABLE JOB_OPTIONS...
measure_job() {
  local variable=$1 events="$work/events.alone" started; shift
  start_job "$events" "$@"
  wait_until "$PROGRESS_LIMIT" reported_progress "$events" || { echo "the job reported no progress" >&2; exit 1; }
  started=$(date +%s%N)
  wait_until "$EXIT_LIMIT" ended || { echo "the job ran over $EXIT_LIMIT s" >&2; exit 1; }
  wait "$waiter"
  [ "$(cat "$status_file")" -eq 0 ] && grep -q '"event":"done"' "$events" ||
    { echo "the job failed on its own: $(cat "$events")" >&2; exit 1; }
  printf -v "$variable" '%d' $((($(date +%s%N) - started) / 1000000))
  local temporary
  temporary=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f ')
  [ -z "$temporary" ] || { echo "a job left alone left temporary files: $temporary" >&2; exit 1; }
  rm -rf "${out:?}"/*
}
measure_job two_pass_ms "${two_pass[@]}"
measure_job separated_ms "${separated[@]}"
echo "left alone, after their first progress event: two-pass $two_pass_ms ms, separated $separated_ms ms"

leaked_processes=0 leaked_outputs=0 leaked_temporary=0 troubled=0
rounds_term=0 rounds_kill=0 interrupted=0 finished_jobs=0
for round in $(seq "$rounds"); do
  if (( RANDOM % 2 )); then signal=TERM; rounds_term=$((rounds_term + 1)); else signal=KILL; rounds_kill=$((rounds_kill + 1)); fi
  if (( round % 2 )); then
    job=("${two_pass[@]}") kind="two-pass" length_ms=$two_pass_ms
  else
    job=("${separated[@]}") kind="separated" length_ms=$separated_ms
  fi
  # Within the first nine tenths: at the very end the job may be done.
  delay_ms=$(( (RANDOM * 32768 + RANDOM) % (length_ms * 9 / 10 + 1) ))
  events="$work/events.$round"

  start_job "$events" "${job[@]}"
  problems=()
  wait_until "$PROGRESS_LIMIT" reported_progress "$events" ||
    problems+=("no progress within $PROGRESS_LIMIT s")
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  encoding=no
  [ -n "$(job_processes "$program")" ] && encoding=yes
  kill -s "$signal" "$program" 2>/dev/null
  # Done by the time of the signal: only then may the job end as if there was none.
  done_before=no
  grep -q '"event":"done"' "$events" && done_before=yes
  if ! wait_until "$EXIT_LIMIT" ended; then
    problems+=("still running $EXIT_LIMIT s after SIG$signal")
    kill -KILL "$program" 2>/dev/null
  fi
  wait "$waiter"
  status=$(cat "$status_file")

  # A job done before the signal ends with 0; any other must end by the signal.
  expected=130
  [ "$signal" = KILL ] && expected=$((128 + 9))
  if [ "$status" -eq "$expected" ]; then
    [ "$encoding" = yes ] && interrupted=$((interrupted + 1))
  elif [ "$status" -eq 0 ] && [ "$done_before" = yes ]; then
    finished_jobs=$((finished_jobs + 1))
  else
    problems+=("exit status $status after SIG$signal, not $expected")
  fi

  left=$(leftover_processes "$program")
  if [ -n "$left" ]; then
    leaked_processes=$((leaked_processes + 1))
    problems+=("process: $left")
  fi
  if [ "$signal" = KILL ]; then
    timeout "$NEXT_START_LIMIT" "$cli" compress --hw-encoders none --out-dir "$next_out" "$tiny" >/dev/null 2>&1 ||
      problems+=("the next start failed or took over $NEXT_START_LIMIT s")
    rm -rf "${next_out:?}"/*
  fi

  # What the run reported as done may stay; everything else in the folder leaked.
  mapfile -t finished < <(grep -o '"event":"done","output":"[^"]*"\(,"companion":"[^"]*"\)\?' "$events" |
    sed -E 's/.*"output":"([^"]*)"(,"companion":"([^"]*)")?/\1\n\3/' | sed '/^$/d')
  for file in "${finished[@]}"; do rm -f "$file"; done
  partial=$(find "$out" -mindepth 1 -printf '%f ' 2>/dev/null)
  if [ -n "$partial" ]; then
    leaked_outputs=$((leaked_outputs + 1))
    problems+=("output: $partial")
    rm -rf "${out:?}"/* "$out"/.[!.]*
  fi
  temporary=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f ' 2>/dev/null)
  if [ -n "$temporary" ]; then
    leaked_temporary=$((leaked_temporary + 1))
    problems+=("temporary: $temporary")
    rm -rf "${TMPDIR:?}"/*
  fi

  [ "${#problems[@]}" -eq 0 ] || troubled=$((troubled + 1))
  printf 'round %2d  %-4s %4d ms after progress  %-9s  encoding %-3s  exit %3d  %s\n' "$round" "$signal" \
    "$delay_ms" "$kind" "$encoding" "$status" "${problems[*]:-clean}"
done

echo
echo "rounds: $rounds ($rounds_term SIGTERM, $rounds_kill SIGKILL); rounds that interrupted an encode: $interrupted;" \
  "jobs that finished before the signal: $finished_jobs"
echo "leftover processes: $leaked_processes rounds; partial outputs: $leaked_outputs rounds;" \
  "temporary files: $leaked_temporary rounds; rounds with any fault: $troubled"
[ "$interrupted" -gt 0 ] || echo "no round interrupted an encode: nothing was tested" >&2
(( troubled == 0 && interrupted > 0 ))
