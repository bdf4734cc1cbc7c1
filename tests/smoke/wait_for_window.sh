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
