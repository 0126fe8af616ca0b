#!/usr/bin/env bash
# Ctrl-C in a terminal under wine: the terminal's SIGINT reaches the wine
# process of vantrel-cli.exe, and wine hands it to the program as the
# console's Ctrl-C event. The encode must stop with exit status 130, leave
# nothing in the output folder and no ffmpeg.exe running.
#   ctrl_c_under_wine.sh WINE_LOADER VANTREL_CLI_EXE
# Every wait is bounded; the wine prefix is the caller's (WINEPREFIX).
set -u
wine=$1 cli=$2
ffmpeg_exe=$(dirname "$cli")/libs/ffmpeg.exe
dir=$(mktemp -d /tmp/vantrel-ctrl-c-XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail() { echo "FAILED: $*"; cat "$dir/log" 2>/dev/null; exit 1; }
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

"$wine" "$ffmpeg_exe" -v error -y -f lavfi -i testsrc2=size=640x480:rate=25:duration=60 -c:v mpeg4 \
  "$(windows_path "$dir/long clip.mp4")" || fail "the clip could not be made"
"$wine" "$cli" compress --json --hw-encoders none --out-dir "$(windows_path "$dir/out")" \
  "$(windows_path "$dir/long clip.mp4")" >"$dir/log" 2>&1 &
pid=$!
for _ in $(seq 1200); do  # 120 s
  grep -q '"progress"' "$dir/log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '"progress"' "$dir/log" || fail "no progress within 120 s"

kill -INT "$pid"
for _ in $(seq 600); do  # 60 s
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "vantrel-cli.exe still runs 60 s after Ctrl-C"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 130 ] || fail "exit status $status, not 130"
grep -q '"cancelled"' "$dir/log" || fail "no cancelled event"
[ -z "$(ls -A "$dir/out" 2>/dev/null)" ] || fail "left in the output folder: $(ls -A "$dir/out")"
for process in /proc/[0-9]*; do
  cmdline=$(tr '\0' ' ' <"$process/cmdline" 2>/dev/null) || continue
  case "$cmdline" in *ffmpeg.exe*"$(basename "$dir")"*) fail "ffmpeg.exe still runs: $cmdline" ;; esac
done
echo "Ctrl-C stopped the encode: exit status 130, no output, no ffmpeg.exe left"
