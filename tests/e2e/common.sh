# Shared by the end-to-end scripts, sourced: the clock, failures, and watching the program's
# windows on the X display. The script sets pid to the program's process and counts failures.

now() { echo $(($(date +%s%N) / 1000000)); }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Whether a window of the program of that size is on screen; sets X and Y to its place.
shown() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Qavelund$' 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && return 0
    done
    return 1
}
gone() { ! shown "$1" "$2"; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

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
