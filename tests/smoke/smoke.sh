#!/usr/bin/env bash
# Starts the real program under a virtual X server: the opening screen shows, the main window
# follows, a conversion by keyboard alone and one of a pasted table work, and closing the window
# ends the program with exit code 0.
#   smoke.sh PROGRAM [SCREENSHOT_FOLDER]
set -euo pipefail
program=$1
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}" ] || [ "${ZENTHRA_SMOKE_INNER:-}" != 1 ]; then
  export ZENTHRA_SMOKE_INNER=1
  exec "$here/../../scripts/with-xvfb.sh" -s "-screen 0 1024x768x24" "$0" "$@"
fi
export QT_QPA_PLATFORM=xcb

fail() { echo "smoke: $*" >&2; kill "$pid" 2>/dev/null || true; exit 1; }

source "$here/waits.sh"

# Arguments change nothing, not even Qt's own options.
"$program" -reverse --some-argument-that-changes-nothing &
pid=$!

# Generous bounds: a loaded machine may start slowly. (The opening screen itself stays 4 s.)
about=$(wait_for_window 500x325 300 --pid "$pid") || fail "no opening screen within 30 s"
echo "smoke: opening screen $about"
title=$(xdotool getwindowname "$about")
[ -z "${title// /}" ] || fail "the opening screen is titled \"$title\""
[ -n "$shots" ] && import -window root "$shots/opening-screen.png"

main=$(wait_for_window 800x 300 --pid "$pid") || fail "no main window within 30 s"
echo "smoke: main window $main ($(xdotool getwindowname "$main"))"
[ "$(xdotool getwindowname "$main")" = "Zenthra" ] || fail "main window title"
height=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
bar=$((height - 650)) # the content area is 650 high, below the menu bar
click() { xdotool mousemove --window "$main" "$1" $(($2 + bar)) click 1; }
type_lines() {
  xdotool type "$1"
  shift
  for line in "$@"; do
    xdotool key Return
    xdotool type "$line"
  done
}
# put_on_clipboard TYPE FILE: offers the file's bytes on the clipboard as TYPE, and waits up to
# 30 s until the clipboard gives them back (xclip takes the clipboard from a process of its own,
# a moment after it returns).
put_on_clipboard() {
  xclip -selection clipboard -t "$1" -i "$2"
  for _ in $(seq 300); do
    cmp -s "$2" <(xclip -selection clipboard -o -t "$1" 2>/dev/null || true) && return 0
    sleep 0.1
  done
  fail "the clipboard never offered $2 as $1"
}

# One whole conversion by keyboard alone, the help's second example. The window opens with the
# focus in the dimension field; Tab moves on as the window reads (dimension, correlations,
# deviations, covariances, directions, Clear buttons, Calculate, Info), but types a tab in the
# matrix boxes, which Ctrl+Tab leaves.
for _ in $(seq 300); do
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main" ] || fail "the main window never got the keyboard"
xdotool type 3
xdotool key Tab # the correlations
type_lines '1.00 0.95 0.89' '0.95 1.00 0.95' '0.89 0.95 1.00'
xdotool key ctrl+Tab # the deviations
type_lines 5.43 3.77 2.98
xdotool key Tab # the covariances
xdotool type 'my own covariances'
xdotool key ctrl+Tab Right Left # the directions, entered at the first; the arrows choose
xdotool key Tab Tab Tab Tab Return # Clear Corr, Clear sd, Clear Cov, Calculate, and press it
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab ctrl+a ctrl+c # the covariances
expected=$'29.4849   19.4475   14.4014\n19.4475   14.2129   10.6729\n14.4014   10.6729    8.8804'
wait_for_copy "$expected" || fail "the keyboard's conversion gave: $copied"
xdotool key ctrl+z ctrl+a ctrl+c # the covariances typed before it
wait_for_copy 'my own covariances' || fail "Undo after the result gave: $copied"
echo "smoke: converted by keyboard alone, and Undo brought back what the result replaced"

# A table as a web page or a word processor copies it, HTML alone, pasted and converted; the
# result is copied back out through the real clipboard.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-smoke.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
printf '<table><tr><td>1.00</td><td>0.30</td><td>0.65</td></tr><tr><td>0.30</td><td>2.00</td><td>1.15</td></tr><tr><td>0.65</td><td>1.15</td><td>0.90</td></tr></table>' > "$scratch/table.html"
put_on_clipboard text/html "$scratch/table.html"
click 700 211 # Cov to Corr
click 240 212 # dimension
xdotool key ctrl+a
xdotool type 3
click 600 380 # covariance box
xdotool key ctrl+a ctrl+v
click 75 620 # Calculate
click 200 380 # correlation box
xdotool key ctrl+a ctrl+c
expected=$'1.0000   0.2121   0.6852\n0.2121   1.0000   0.8572\n0.6852   0.8572   1.0000'
wait_for_copy "$expected" || fail "the pasted table converted to: $copied"
echo "smoke: a pasted HTML table converted, and the result came back through the clipboard"

# A German Gnumeric's own cells (its real copy, from the fixtures), pasted into the emptied
# correlation box: the cells' full values, and the dimension they show filled in.
fixtures="$here/../ui/fixtures/clipboard"
click 195 541 # Clear Corr: the correlations, the dimension and the deviations emptied
put_on_clipboard application/x-gnumeric "$fixtures/gnumeric-de_DE-labels.xml"
click 200 380 # correlation box
xdotool key ctrl+v ctrl+a ctrl+c
expected=$(cat "$fixtures/expected-labels.txt")
wait_for_copy "$expected" || fail "Gnumeric's cells pasted as: $copied"
click 240 212 # dimension
xdotool key ctrl+a ctrl+c
wait_for_copy 4 || fail "the dimension after the paste: $copied"
echo "smoke: Gnumeric's cells pasted with their full values, and the dimension they show"

# Clear Corr leaves the focus in the dimension field; one Ctrl+Z there brings back all it emptied.
# (Clicked: Alt+R presses it a moment later, as access keys do.) A copy of an empty field copies
# nothing, so the clipboard is emptied before each look.
printf 'nothing copied' > "$scratch/nothing"
put_on_clipboard UTF8_STRING "$scratch/nothing"
click 195 541 # Clear Corr
xdotool key ctrl+z ctrl+a ctrl+c
wait_for_copy 4 || fail "the dimension after Clear and Ctrl+Z: $copied"
put_on_clipboard UTF8_STRING "$scratch/nothing"
click 200 380 # correlation box
xdotool key ctrl+a ctrl+c
wait_for_copy "$expected" || fail "the correlations after Clear and Ctrl+Z: $copied"
echo "smoke: one Ctrl+Z in the dimension field took back a Clear whole"

xdotool mousemove --window "$main" 725 $((620 + bar)) click 1 # Info
help=$(wait_for_window 550x 300 --pid "$pid") || fail "no help window within 30 s of pressing Info"
[ "$(xdotool getwindowname "$help")" = "Info" ] || fail "help window title: $(xdotool getwindowname "$help")"

visible=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)
[[ $'\n'$visible$'\n' == *$'\n'$about$'\n'* ]] && fail "opening screen still shown"
[ -n "$shots" ] && import -window root "$shots/main-window.png"

python3 "$here/close_window.py" "$main"
wait_for_exit 300 || fail "still running 30 s after its main window was closed"
[ "$code" -eq 0 ] || fail "exit code $code"
echo "smoke: passed"
