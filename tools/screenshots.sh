#!/usr/bin/env bash
# Takes the README's screenshots of the real program under a virtual X server: the opening
# screen, the main window with a converted matrix, and the help window.
#   tools/screenshots.sh [PROGRAM] [FOLDER]     (defaults: build/bin/zenthra, docs/screenshots)
# Needs xvfb, xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/bin/zenthra}")
out=$(realpath "${2:-docs/screenshots}")

if [ "${ZENTHRA_SHOTS_INNER:-}" != 1 ]; then
  export ZENTHRA_SHOTS_INNER=1
  exec scripts/with-xvfb.sh -s "-screen 0 1280x1024x24" "$0" "$program" "$out"
fi
export QT_QPA_PLATFORM=xcb

window_sized() { # waits for a visible window of the program whose geometry starts with $1
  local geometry
  for _ in $(seq 300); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null || true)
      [[ $geometry == *"Geometry: $1"* ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  echo "no window of size $1" >&2
  return 1
}
shot() { # the window's area of the screen, which also holds its menus and message boxes
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
click() { xdotool mousemove --window "$main" "$1" "$(($2 + bar))" click 1; sleep 0.2; }

mkdir -p "$out"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

about=$(window_sized 500x325)
sleep 0.5
shot "$about" "$out/opening-screen.png"

main=$(window_sized 800x)
sleep 0.5
height=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
bar=$((height - 650)) # the content area is 650 high, below the menu bar

click 700 211 # Cov to Corr
click 240 212 # dimension
xdotool type --delay 20 "3"
click 600 380 # covariance box
for row in "29.4849   19.4475   14.4014" "19.4475   14.2129   10.6729" "14.4014   10.6729    8.8804"; do
  xdotool type --delay 5 "$row"
  xdotool key Return
done
click 75 620 # Calculate
sleep 0.5
shot "$main" "$out/main-window.png"

click 725 620 # Info
help=$(window_sized 550x)
sleep 0.5
shot "$help" "$out/help-window.png"
echo "screenshots in $out"
