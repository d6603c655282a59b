#!/bin/bash
# The reader and the search in the real program, driven from outside as a user drives them:
# the menu opens the reader, a row of its list opens a chapter; the menu opens the search, an
# Arabic word is typed with the program's keyboard from Latin keys, Enter searches, and a
# double-click on the first row opens the hit in the reader. Screenshots of both readers go to
# SHOTS (default: the current directory). Usage: reader.sh PROGRAM [SHOTS]
set -u
program=$1
shots=${2:-.}
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
command -v import >/dev/null || { echo "import (ImageMagick) is missing"; exit 1; }
mkdir -p "$shots"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
scratch=$runtime/qavelund
failures=0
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
# Waits up to 10 s for a window of that size; sets X and Y.
await() {
    local i
    for i in $(seq 500); do
        shown "$1" "$2" && return 0
        sleep 0.02
    done
    return 1
}
gone() { ! shown "$1" "$2"; }
# Clicks, or double-clicks, at a point of the window last awaited.
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
double_click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat 2 --delay 80 1; }

XDG_RUNTIME_DIR=$runtime "$program" >/dev/null 2>&1 &
pid=$!
await 552 316 || { fail "the splash did not show"; exit 1; }
sleep 0.3
click_at 275 150
await 640 480 || { fail "the menu did not show"; exit 1; }
menu_x=$X menu_y=$Y
sleep 0.5

echo "== the reader from the menu, row 3"
click_at 560 80
if await 800 600; then
    sleep 0.3
    click_at 400 $((57 + 3 * 13 + 6))
    sleep 0.5
    [ -e "$scratch/5.rtf" ] && fail "5.rtf stayed after opening a chapter" || echo "ok: 5.rtf is gone"
    import -window root -crop 800x600+$X+$Y "$shots/reader-row3.png"
    echo "ok: $shots/reader-row3.png"
    click_at 777 18
    sleep 0.3
    gone 800 600 || fail "the reader stayed open"
else
    fail "the reader did not show"
fi

echo "== the search from the menu, a typed word, the first hit"
X=$menu_x Y=$menu_y
click_at 560 160
if await 640 251; then
    sleep 0.3
    click_at 280 40
    xdotool key h g f p v Return # the program's keyboard: البحر
    sleep 1
    double_click_at 320 80
    if await 800 600; then
        sleep 0.5
        [ -e "$scratch/5.rtf" ] && echo "ok: 5.rtf holds the hit's chapter" || fail "5.rtf is missing"
        import -window root -crop 800x600+$X+$Y "$shots/reader-hit.png"
        echo "ok: $shots/reader-hit.png"
    else
        fail "the hit did not open the reader"
    fi
else
    fail "the search did not show"
fi

kill "$pid" 2>/dev/null
pid=
[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
