#!/usr/bin/env bash
# Runs a command on a virtual X server of its own. The server picks a free display number itself
# (-displayfd), so servers started at the same moment never collide, as two `xvfb-run -a` may (both
# take :99 while neither has its lock file yet). Access is by a cookie of its own, as under
# xvfb-run. The server ends with the command, whose exit code this returns.
#   scripts/with-xvfb.sh [-s "SERVER ARGUMENTS"] COMMAND [ARGUMENTS...]
# (default server arguments: -screen 0 1024x768x24). Needs Xvfb and xauth.
set -euo pipefail

server_args="-screen 0 1024x768x24"
if [ "${1:-}" = -s ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s \"SERVER ARGUMENTS\"] COMMAND [ARGUMENTS...]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-xvfb.XXXXXX")
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The server takes every cookie of its authority file, whatever display an entry names; the
# clients need one for the display the server chose, added once it is known.
cookie=$(mcookie)
: > "$work/server-auth"
: > "$work/auth"
xauth -q -f "$work/server-auth" add :0 . "$cookie"

exec 3> "$work/display"
# shellcheck disable=SC2086 # the server arguments are words
Xvfb -displayfd 3 -auth "$work/server-auth" -nolisten tcp $server_args > "$work/log" 2>&1 &
server=$!
exec 3>&-
# The number is written once the server takes connections. A generous bound: a loaded machine
# starts it slowly.
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
number=$(head -n 1 "$work/display" 2>/dev/null || true)
if [ -z "$number" ]; then
  echo "with-xvfb: the virtual X server did not start: $(head -c 2000 "$work/log")" >&2
  exit 1
fi
export DISPLAY=":$number"
export XAUTHORITY="$work/auth"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
"$@"
