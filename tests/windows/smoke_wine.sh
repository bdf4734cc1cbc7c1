#!/usr/bin/env bash
# The portable Windows archive, unpacked into a folder whose path has spaces and non-ASCII letters
# and run under Wine on a virtual X server: it holds what it should and nothing else, the opening
# screen shows, the main window follows, a typed conversion gives the right result through the
# clipboard, and closing the main window ends the program with exit code 0. Without its Qt DLLs
# or its platform plugin the program must not end silently.
#   smoke_wine.sh ARCHIVE [SCREENSHOT_FOLDER]
# WINEPREFIX should name a scratch prefix (scripts/test-windows.sh makes one); without it, the
# test makes its own.
set -euo pipefail
archive=$(realpath "$1")
shots=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
wine_run=$here/../../scripts/wine-run.sh

if [ -z "${DISPLAY:-}" ] || [ "${ZENTHRA_SMOKE_INNER:-}" != 1 ]; then
  export ZENTHRA_SMOKE_INNER=1
  exec "$here/../../scripts/with-xvfb.sh" -s "-screen 0 1024x768x24" "$0" "$@"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-smoke.XXXXXX")
export WINEPREFIX=${WINEPREFIX:-$scratch/wine}
# Wine's processes still running from tests without a display would show no window here: stop
# them, so that Wine starts anew on this display.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -w 2>/dev/null || true
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  # Wine's processes for this display end with it, before the virtual X server goes away.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "smoke: $*" >&2; exit 1; }

folder="$scratch/Matrizen für Prüfung – Zürich"
mkdir "$folder"
unzip -q "$archive" -d "$folder"
name=$(basename "$archive" .zip)
program="$folder/$name/Zenthra.exe"

# Exactly what the folder should hold: the programs, what they load, pictures and licences.
expected="./LICENSE.txt
./Qt6Core.dll
./Qt6Gui.dll
./Qt6Widgets.dll
./README.txt
./Zenthra.exe
./libgcc_s_seh-1.dll
./libstdc++-6.dll
./libwinpthread-1.dll
./licences/MinGW-runtime/GCC-runtime.txt
./licences/MinGW-runtime/winpthreads.txt
./licences/Qt/LGPL-3.0-only.txt
./licences/Qt/SOURCE.txt
./licences/zenthra-matrix.txt
./pictures/Zenthra270.png
./pictures/corrM.png
./pictures/covM.png
./pictures/icon75.png
./pictures/sd.png
./platforms/qwindows.dll
./styles/qwindowsvistastyle.dll
./zenthra-cli.exe
./zenthra_matrix.dll"
# Qt's licence folder also holds the notices of the code bundled in Qt, which vary with its version.
files=$(cd "$folder/$name" && find . -type f | LC_ALL=C sort)
found=$(grep -v '^\./licences/Qt/' <<< "$files" || true)
found+=$'\n'$(grep -x -e './licences/Qt/LGPL-3.0-only.txt' -e './licences/Qt/SOURCE.txt' <<< "$files" || true)
found=$(LC_ALL=C sort <<< "$found")
[ "$found" = "$(LC_ALL=C sort <<< "$expected")" ] ||
  fail "the archive holds:"$'\n'"$files"
echo "smoke: the archive holds the programs, their DLLs and plugins, pictures and licences"

# The command-line tool from the folder, on a file whose name has spaces and non-ASCII letters.
matrix="$folder/Kovarianz – Prüfung.txt"
printf '1.00 0.30 0.65\n0.30 2.00 1.15\n0.65 1.15 0.90\n' > "$matrix"
result=$("$wine_run" "$folder/$name/zenthra-cli.exe" cov2corr --cov "Z:$matrix" 2> "$scratch/cli.err") ||
  fail "zenthra-cli.exe failed: $(cat "$scratch/cli.err")"
[ "$result" = $'1.0000   0.2121   0.6852\r\n0.2121   1.0000   0.8572\r\n0.6852   0.8572   1.0000\r' ] ||
  fail "zenthra-cli.exe wrote: $result"
echo "smoke: zenthra-cli.exe converted a file from a folder with spaces and non-ASCII letters"

source "$here/../smoke/waits.sh"

# Waits up to 60 s for a visible window titled $1 (and prints its id).
wait_for_title() {
  local ids
  for _ in $(seq 600); do
    ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true)
    if [ -n "$ids" ]; then
      echo "${ids%%$'\n'*}"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Started from another folder, as a shortcut does: the pictures are found beside the program.
cd "$scratch"
"$wine_run" "$program" &
pid=$!
# Generous bounds: Wine starts slowly on a loaded machine. (The opening screen itself stays 4 s.)
about=$(wait_for_window 500x325 600 --name '') || fail "no opening screen within 60 s"
wait_for_window 800x 1 --name '' > /dev/null && fail "the main window showed before the opening screen"
echo "smoke: opening screen $about"
[ -n "$shots" ] && import -window root "$shots/windows-opening-screen.png"

main=$(wait_for_window 800x 600 --name '') || fail "no main window within 60 s"
[ "$(xdotool getwindowname "$main")" = "Zenthra" ] ||
  fail "main window title: $(xdotool getwindowname "$main")"
for _ in $(seq 300); do
  visible=$(xdotool search --onlyvisible --name '' 2>/dev/null || true)
  [[ $'\n'$visible$'\n' == *$'\n'$about$'\n'* ]] || break
  sleep 0.1
done
[[ $'\n'$visible$'\n' == *$'\n'$about$'\n'* ]] && fail "the opening screen still shows beside the main window"
echo "smoke: main window $main, after the opening screen"
height=$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
bar=$((height - 650)) # the content area is 650 high, below the menu bar
click() { xdotool mousemove --window "$main" "$1" $(($2 + bar)) click 1; }

# The emblem shows on the window's background: the pictures were found beside the program, in a
# folder whose path has spaces and non-ASCII letters. (Mapped is not yet painted: look again.)
for _ in $(seq 300); do
  if xwd -silent -id "$main" > "$scratch/main.xwd" 2>/dev/null; then
    background=$(python3 "$here/../package/xwd_pixel.py" "$scratch/main.xwd" 5 $((bar + 200)) || true)
    emblem=$(python3 "$here/../package/xwd_pixel.py" "$scratch/main.xwd" 70 $((bar + 70)) || true)
    [ "$background" = FCEBF5 ] && [ -n "$emblem" ] && [ "$emblem" != FCEBF5 ] && break
  fi
  sleep 0.1
done
[ "$background" = FCEBF5 ] && [ -n "$emblem" ] && [ "$emblem" != FCEBF5 ] ||
  fail "background at (5, 200) is ${background:-unread}, emblem at (70, 70) is ${emblem:-unread}"
echo "smoke: the main window shows its background and the emblem from pictures/"

# Covariance to correlation, typed; the result copied out through the Windows clipboard, which
# Wine shares with X (with LF line ends).
click 700 211 # Cov to Corr
click 240 212 # dimension
xdotool type 3
click 600 380 # covariance box
for row in "1.00 0.30 0.65" "0.30 2.00 1.15" "0.65 1.15 0.90"; do
  xdotool type --delay 20 "$row"
  xdotool key Return # typed as a key of its own: Wine drops a newline inside typed text
done
click 75 620 # Calculate
click 200 380 # correlation box
xdotool key ctrl+a ctrl+c
expected=$'1.0000   0.2121   0.6852\n0.2121   1.0000   0.8572\n0.6852   0.8572   1.0000'
copied=""
for _ in $(seq 300); do
  copied=$(xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null | tr -d '\r' || true)
  [ "$copied" = "$expected" ] && break
  sleep 0.1
done
[ "$copied" = "$expected" ] || fail "the typed matrix converted to: $copied"
echo "smoke: a typed matrix converted, and the result came back through the clipboard"
[ -n "$shots" ] && import -window root "$shots/windows-main-window.png"

python3 "$here/../smoke/close_window.py" "$main"
wait_for_exit 600 || fail "still running 60 s after it should have ended"
[ "$code" -eq 0 ] || fail "exit code $code after closing the main window"
echo "smoke: closing the main window ended the program with exit code 0"

# Without its platform plugin the program says so in a message box, and fails.
mv "$folder/$name/platforms" "$folder/$name/platforms-away"
"$wine_run" "$program" &
pid=$!
box=$(wait_for_title Zenthra) || fail "no message box without the platform plugin within 60 s"
[ -n "$shots" ] && import -window root "$shots/windows-no-platform.png"
python3 "$here/../smoke/close_window.py" "$box" # as its close button does
wait_for_exit 600 || fail "still running 60 s after it should have ended"
[ "$code" -ne 0 ] || fail "exit code 0 without the platform plugin"
mv "$folder/$name/platforms-away" "$folder/$name/platforms"
echo "smoke: without the platform plugin, a message box and exit code $code"

# Without a Qt DLL, Windows' loader refuses to start it (Wine has no dialog for that; the exit
# code must still say it failed).
mv "$folder/$name/Qt6Widgets.dll" "$folder/$name/Qt6Widgets.dll.away"
"$wine_run" "$program" > /dev/null 2>&1 &
pid=$!
wait_for_exit 600 || fail "still running 60 s after it should have ended"
[ "$code" -ne 0 ] || fail "exit code 0 without Qt6Widgets.dll"
echo "smoke: without Qt6Widgets.dll, exit code $code"
echo "smoke: passed"
