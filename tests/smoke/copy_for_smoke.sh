#!/usr/bin/env bash
# Copy for in the real program under a virtual X server of its own, by the keyboard alone: a
# labelled correlation table and its deviations converted, then Alt+E F L copies the result for
# lavaan (the sample size typed into the question it asks once) and Alt+E F T as a lower triangle,
# every digit, onto the X clipboard.
#   copy_for_smoke.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/waits.sh"

work=$(mktemp -d)
pid=""
xvfb=""
cleanup() {
  stop_in_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "copy for smoke: $*" >&2; exit 1; }

start_in_xvfb "$program"

# visible_windows: how many windows of the program are on screen (menus are windows of their own).
visible_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l || true; }

# menu_keys KEY...: presses each key once the menu the key before opened is on screen, so that no
# key reaches a menu before it is there.
menu_keys() {
  local shown
  shown=$(visible_windows)
  for key in "$@"; do
    xdotool key "$key"
    for _ in $(seq 300); do
      [ "$(visible_windows)" -gt "$shown" ] && break
      sleep 0.1
    done
    shown=$(visible_windows)
  done
}

# close_note: each copy says how it wrote "Life satisfaction" (the programs take no blank in a
# name) in a box of its own; Return closes it. With no window manager on this display, nothing
# hands the keyboard back when a box closes: do what one would.
close_note() {
  for _ in $(seq 300); do
    [ "$(visible_windows)" -gt 1 ] && break
    sleep 0.1
  done
  [ "$(visible_windows)" -gt 1 ] || fail "no note of how the names were written"
  xdotool key Return
  for _ in $(seq 300); do
    [ "$(visible_windows)" -eq 1 ] && break
    sleep 0.1
  done
  xdotool windowfocus --sync "$main" 2>/dev/null || true
}

table=$'\tAnxiety\tLife satisfaction\tAge\nAnxiety\t1\t.45\t-.32\nLife satisfaction\t.45\t1\t.51\nAge\t-.32\t.51\t1'
printf '%s' "$table" | xclip -selection clipboard -i
wait_for_copy "$table" || fail "the clipboard never held the table"
xdotool type 3
xdotool key Tab ctrl+v             # the correlation box
xdotool key ctrl+Tab               # the deviations
xdotool type 1.1
xdotool key Return
xdotool type 2.3
xdotool key Return
xdotool type 3.7
xdotool key ctrl+Return            # Calculate

menu_keys alt+e f                  # Edit, Copy for
xdotool key l                      # lavaan: it asks the sample size
for _ in $(seq 300); do
  question=""
  for id in $(xdotool search --onlyvisible --pid "$pid" --name '^Zenthra$' 2>/dev/null || true); do
    if [ "$id" != "$main" ]; then
      question=$id
      break
    fi
  done
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "no question for the sample size"
xdotool key ctrl+a
xdotool type 250
xdotool key Return
wait_for_copy '*S <- lavaan::getCov(lower, names = c("Anxiety", "Life_satisfaction", "Age"))*sample.nobs <- 250*' ||
  fail "the lavaan copy: $copied"
[[ $copied == *"0.5692500000000001"* || $copied == *"1.1385"* ]] || fail "not every digit: $copied"
echo "copy for smoke: the result copied for lavaan, by the keyboard, with the sample size asked"

close_note
[ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main" ] || fail "the keyboard never came back to the main window"
menu_keys alt+e f
xdotool key t                      # a lower triangle: no question this time
wait_for_copy $'Anxiety Life_satisfaction Age\n1.2100000000000002\n*' || fail "the lower triangle: $copied"
close_note
echo "copy for smoke: the lower triangle copied with every digit"

python3 "$here/close_window.py" "$main"
wait_for_exit 300 || fail "still running 30 s after its main window was closed"
[ "$code" -eq 0 ] || fail "exit code $code"
echo "copy for smoke: passed"
