#!/usr/bin/env bash
# The repair in the real program under a virtual X server of its own: an indefinite correlation
# table pasted and converted, repaired by the keyboard alone (Alt+E, then N for Nearest valid
# matrix), the repaired table converted with a note on what changed, and Ctrl+Z bringing back
# the table as pasted.
#   repair_smoke.sh PROGRAM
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
fail() { echo "repair smoke: $*" >&2; exit 1; }

start_in_xvfb "$program"
height=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
bar=$((height - 650)) # the content area is 650 high, below the menu bar
click() { xdotool mousemove --window "$main" "$1" $(($2 + bar)) click 1; }

# 0.27 beside two correlations of 0.8 with a third: indefinite, but within the rounding of two
# decimals of a valid matrix.
table=$'1 .80 .27\n.80 1 .80\n.27 .80 1'
printf '%s' "$table" | xclip -selection clipboard -i
# xclip takes the clipboard from a process of its own, a moment after it returns.
wait_for_copy "$table" || fail "the clipboard never held the table"
xdotool type 3
xdotool key Tab ctrl+v           # the correlation box
xdotool key ctrl+Tab               # the deviations
xdotool type 1
xdotool key Return
xdotool type 2
xdotool key Return
xdotool type 3
xdotool key ctrl+Return          # Calculate (Alt+C presses it a moment later, as access keys do)
click 600 380                    # the covariance box, to copy the result
xdotool key ctrl+a ctrl+c
wait_for_copy "*Note: the correlation matrix is not positive*Note: Edit, Nearest valid*" ||
  fail "the conversion's note offers no repair: $copied"
echo "repair smoke: converted, and the note offers the repair"

xdotool key alt+e n              # Edit, Nearest valid matrix, by its access keys
xdotool key ctrl+a ctrl+c        # the focus is in the repaired box
wait_for_copy "*1*0.79*0.27*" || fail "the repaired table: $copied"
python3 - "$copied" <<'PY' || fail "the repaired values do not round to the table: $copied"
import sys
rows = [[float(v) for v in line.split()] for line in sys.argv[1].splitlines() if line.strip()]
printed = [[1, .80, .27], [.80, 1, .80], [.27, .80, 1]]
assert len(rows) == 3 and all(len(row) == 3 for row in rows)
assert all(abs(rows[i][j] - printed[i][j]) < 0.005 for i in range(3) for j in range(3))
assert rows != printed
PY
xdotool key ctrl+Tab Tab ctrl+a ctrl+c # the covariances of the repaired table
wait_for_copy "*Note: Nearest valid matrix: within*" ||
  fail "the result after the repair: $copied"
[[ $copied != *"not positive definite"* ]] || fail "the repaired table is still noted: $copied"
echo "repair smoke: repaired by the keyboard within the rounding, and converted"

xdotool key ctrl+shift+Tab shift+Tab ctrl+z ctrl+a ctrl+c # back in the correlation box, Undo
wait_for_copy "$table" || fail "Ctrl+Z after the repair gave: $copied"
echo "repair smoke: Ctrl+Z brought back the table as pasted"

python3 "$here/close_window.py" "$main"
wait_for_exit 300 || fail "still running 30 s after its main window was closed"
[ "$code" -eq 0 ] || fail "exit code $code"
echo "repair smoke: passed"
