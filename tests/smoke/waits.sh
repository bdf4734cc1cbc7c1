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
