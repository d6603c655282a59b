#!/bin/bash
# SPDX-License-Identifier: MIT
# Leaving the program while read aloud is still connecting to its service: the reader shown with
# the tests' own speech service frozen (SIGSTOP), so the connection it begins as it shows
# stays unanswered for as long as the service is held; then SIGTERM, or the reader closed and
# the menu's exit. The program must end while the service still holds the request, with exit
# code 0 and no staged file left, nor a directory it made for the run. Usage: speechexit.sh
# PROGRAM SPEECH_SCRIPT
set -u
program=$1
speech=$2
source "$(dirname "$0")/lib.sh"
command -v ss >/dev/null || { echo "ss is missing (iproute2)"; exit 1; }

service=$runtime/speechd
"$speech" start "$service"
[ -S "$service/speechd.sock" ] || { echo "SKIPPED: no speech service here"; exit 77; }
service_pid=$(cat "$service/pid")
trap 'kill -CONT "$service_pid" 2>/dev/null; "$speech" stop "$service"
      [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$runtime"' EXIT
kill -STOP "$service_pid"
export SPEECHD_ADDRESS=unix_socket:$service/speechd.sock

# The connections the frozen service has not yet taken up (its listening socket's queue).
unanswered() { ss -xlH src "$service/speechd.sock" | awk '{print $3; exit}'; }
more_unanswered() { [ "$(unanswered)" -gt "$1" ]; }

# Starts the program, opens the reader from the menu and waits for its voice search to reach
# the service.
reader_searching() {
    local before
    before=$(unanswered)
    start || return 1
    wait_for 15000 shown 640 480 >/dev/null || { fail "$1: the menu did not show"; return 1; }
    sleep 0.5
    click mainf Label4
    wait_for 15000 shown 800 600 >/dev/null || { fail "$1: the reader did not show"; return 1; }
    wait_for 15000 more_unanswered "$before" >/dev/null ||
        { fail "$1: the connection did not reach the service"; return 1; }
    ok "$1: the connection waits on the service"
}

# The program ends within a generous bound, though the service never answered.
ends_well() {
    local code left
    if ! wait_for 15000 ended >/dev/null; then
        fail "$1: the program waited for the connection"
        kill -9 "$pid"
        pid=
        return
    fi
    wait "$pid"
    code=$?
    pid=
    [ "$code" = 0 ] && ok "$1: ended, exit code 0" || fail "$1: exit code $code"
    left=$(find "$scratch" "$scratch".* -mindepth 1 2>/dev/null)
    [ -z "$left" ] && ok "$1: no staged file left" || fail "$1: staged files left: $left"
    kill -0 "$service_pid" && [ "$(awk '{print $3}' "/proc/$service_pid/stat")" = T ] ||
        fail "$1: the service did not stay frozen"
}

echo "== SIGTERM as the reader looks for its voice"
if reader_searching SIGTERM; then
    kill -TERM "$pid"
    ends_well SIGTERM
fi

echo "== the reader closed and the menu's exit as it looks for its voice"
if reader_searching exit; then
    click bookf Label1
    wait_for 5000 gone 800 600 >/dev/null || fail "exit: the reader stayed"
    wait_for 5000 shown 640 480 >/dev/null || fail "exit: the menu did not come back"
    click mainf Label11
    ends_well exit
fi

echo "== SIGTERM as the reader looks for its voice, staging in a directory made for the run"
# The fixed name taken by a file: a fresh directory beside it.
rmdir "$scratch" && : >"$scratch"
if reader_searching fallback; then
    ls -d "$scratch".* >/dev/null 2>&1 || fail "fallback: no directory made for the run"
    kill -TERM "$pid"
    ends_well fallback
    ls -d "$scratch".* >/dev/null 2>&1 && fail "fallback: the run's directory was left" ||
        ok "fallback: the run's directory went"
fi
rm -f "$scratch"

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
