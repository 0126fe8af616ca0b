# Sourced by scripts that need a private X server (Xvfb).
#   start_x_server   starts one on a free display, exports DISPLAY and sets
#                    xvfb_pid; prints why and returns 1 when there is none.
# Xvfb picks the free display number itself and writes it once it accepts
# connections, so two scripts on one machine never collide.
start_x_server() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed: no display can be started" >&2; return 1; }
  local number_file log number=""
  number_file=$(mktemp) log=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$number_file" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do  # at most 20 s
    number=$(head -1 "$number_file")
    if [ -n "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if [ -z "$number" ] || ! DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
    kill "$xvfb_pid" 2>/dev/null
    echo "Xvfb could not be started (waited up to 20 s); its output:" >&2
    tail -20 "$log" >&2
    rm -f "$number_file" "$log"
    return 1
  fi
  rm -f "$number_file" "$log"
  export DISPLAY=":$number"
}
