# SPDX-License-Identifier: MIT
# Helpers for driving the real program from outside, sourced by the end-to-end runs: the
# program is started with a runtime directory of its own, its windows are found on the X display
# (DISPLAY) by their size (xdotool) and the user is played by qavelund-play (QAVELUND_PLAY), which
# aims at hot-spots and controls by their names in the layout. Every wait is bounded.
# The caller sets `program` before calling start.

command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
play=${QAVELUND_PLAY:?the player, qavelund-play}

runtime=$(mktemp -d)
scratch=$runtime/qavelund
# The place the reader keeps between runs goes there too, never into the user's own.
export XDG_CONFIG_HOME=$runtime/config
pid=
trap 'rm -rf "$runtime"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
failures=0

now() { echo $(($(date +%s%N) / 1000000)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# Sets WINDOW, X, Y, WIDTH and HEIGHT to X window $1's.
geometry() {
    local key value
    WINDOW=$1
    while IFS='=' read -r key value; do
        case $key in X) X=$value ;; Y) Y=$value ;; WIDTH) WIDTH=$value ;; HEIGHT) HEIGHT=$value ;; esac
    done < <(xdotool getwindowgeometry --shell "$1")
}
# The program's visible windows.
# The program's windows by their class, the program file's name: a made book's windows are
# captioned with its own title.
program_windows() { xdotool search --onlyvisible --classname "^$(basename "$program")\$" 2>/dev/null; }
none_shown() { [ -z "$(program_windows)" ]; }
# Whether a window of the program of that size is on screen; sets X, Y and WINDOW to it.
shown() {
    local id
    for id in $(program_windows); do
        geometry "$id"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && return 0
    done
    return 1
}
gone() { ! shown "$1" "$2"; }
ended() { ! kill -0 "${1:-$pid}" 2>/dev/null; }

# Polls a condition for at most $1 ms; prints the time at which it held. It runs in a
# subshell: what it sets is lost.
wait_for() {
    local limit=$(($(now) + $1))
    shift
    while [ "$(now)" -lt "$limit" ]; do
        if "$@"; then now; return 0; fi
        sleep 0.01
    done
    return 1
}

# Checks that $2 - $1 lies within [$3, $4]; $5 names it.
within() {
    local d=$(($2 - $1))
    if [ "$d" -lt "$3" ] || [ "$d" -gt "$4" ]; then fail "$5: $d ms, expected $3 to $4"; else ok "$5: $d ms"; fi
}

# Starts the program and waits for its splash, centred; sets splash_at and started.
start() {
    XDG_RUNTIME_DIR=$runtime "$program" >"$runtime/out.log" 2>&1 &
    pid=$!
    started=$(now)
    splash_at=$(wait_for 20000 shown 552 316) || { fail "the splash did not show"; return 1; }
    shown 552 316
    [ "$X,$Y" = "$(((screen_w - 552) / 2)),$(((screen_h - 316) / 2))" ] || fail "the splash is at $X,$Y"
    ok "the splash is on screen $((splash_at - started)) ms after the start, centred"
}

# Waits for the program to end; sets exit_at to the time it did.
finish() {
    local code
    if ! exit_at=$(wait_for 20000 ended); then
        fail "the program did not end"
        kill -9 "$pid"
        pid=
        return 1
    fi
    wait "$pid"
    code=$?
    pid=
    [ "$code" = 0 ] || { fail "exit code $code"; return 1; }
    ok "exit code 0"
}

# The rectangle "left top width height" of hot-spot or control $2 in window $1 of the layout
# (mainf, bookf, searchf, htmlf, splashf), from the window's top-left corner.
rect() { "$play" rect "$1" "$2"; }
# Clicks hot-spot or control $2 of window $1 ($3: "double" or "right" for those clicks).
click() { "$play" click "$@"; }
# Clicks a point found on the screen at run time (a box's button, a pop-up menu).
click_at() { "$play" at "$@"; }
