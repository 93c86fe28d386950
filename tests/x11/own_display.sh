#!/bin/sh
# own_display.sh "<Xvfb arguments>" <command> [<argument>...]: runs the command on an X
# server of its own and ends the server after it. Xvfb takes the display number itself
# (-displayfd) by creating its lock file exclusively, so that two started together never
# get the same one, as they can with xvfb-run -a's search.
set -u
server_args=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/own_display.XXXXXX") || exit 1
# shellcheck disable=SC2086 # the server's arguments are words
# -noreset: the server otherwise resets when its last client goes, between two programs
# of one test, and refuses the next one's connection meanwhile. -br: a bare black screen,
# what the road tests tell an undrawn window by.
Xvfb -displayfd 3 -nolisten tcp -noreset -br $server_args 3>"$dir/display" 2>"$dir/log" &
server=$!
child=
stop() {
    [ -n "$child" ] && kill "$child" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap 'stop; exit 143' TERM INT HUP
# The number is written once the server takes connections.
tries=0
while ! grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
        echo "own_display.sh: Xvfb did not start" >&2
        cat "$dir/log" >&2
        stop
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=:$(cat "$dir/display")
export DISPLAY
# In the background, so that a TERM from the test runner ends both at once.
"$@" &
child=$!
wait "$child"
rc=$?
child=
stop
exit "$rc"
