# Sourced by the smoke tests.

# wait_for_window SIZE TRIES SEARCH...
# Waits up to TRIES tenths of a second for a visible window whose size starts with SIZE (as
# "800x" or "500x325") among those `xdotool search --onlyvisible SEARCH...` finds, and prints its
# id. Output is captured before it is matched: under pipefail, a reader that exits at its first
# match can kill the writer and fail the test.
wait_for_window() {
  local size=$1 tries=$2 id geometry
  shift 2
  for _ in $(seq "$tries"); do
    for id in $(xdotool search --onlyvisible "$@" 2>/dev/null || true); do
      geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null || true)
      if [[ $geometry == *"Geometry: $size"* ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# wait_for_exit TRIES
# Waits up to TRIES tenths of a second for the program whose process is $pid to end, then sets
# code to its exit code and empties pid; returns 1 while it still runs. (Not in a command
# substitution: only the shell that started the program can wait for it.)
wait_for_exit() {
  for _ in $(seq "$1"); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  code=0
  wait "$pid" || code=$?
  pid=""
}

# start_in_xvfb PROGRAM
# Starts a virtual X server of its own (Xvfb picks a free display itself and writes its number once
# it takes connections) and PROGRAM in it, waits until its main window has the keyboard, and sets
# xvfb, pid and main. Needs work (a scratch folder) and fail; stop_in_xvfb ends both.
start_in_xvfb() {
  local number
  mkfifo "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  read -r -t 60 number < "$work/display" || fail "Xvfb gave no display within 60 s"
  export DISPLAY=":$number" QT_QPA_PLATFORM=xcb
  "$1" &
  pid=$!
  main=$(wait_for_window 800x 300 --pid "$pid") || fail "no main window within 30 s"
  for _ in $(seq 300); do
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main" ] && return 0
    sleep 0.1
  done
  fail "the main window never got the keyboard"
}

# stop_in_xvfb: ends the program and the X server start_in_xvfb started, if they still run.
stop_in_xvfb() {
  if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
}

# wait_for_copy PATTERN: waits up to 30 s for the clipboard to hold text that matches PATTERN (a
# text without *, ? or [ matches only itself), with what it held last in copied.
wait_for_copy() {
  for _ in $(seq 300); do
    copied=$(xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null || true)
    # shellcheck disable=SC2053
    [[ $copied == $1 ]] && return 0
    sleep 0.1
  done
  return 1
}
