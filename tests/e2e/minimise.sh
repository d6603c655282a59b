#!/bin/bash
# SPDX-License-Identifier: MIT
# Minimising the whole program and getting it back, under a window manager, as a user does it:
# each window that the menu opens (the reader, the search, an information page) is minimised
# from its own minimise button, every window of the program must leave the screen, and the
# program is given back by activating one of its windows, as a click on its taskbar entry
# does: the window itself or the menu. Then the window is closed, and the menu must open it
# again, on screen. Runs on the X display DISPLAY, under its window manager (desktop.sh --wm).
# Usage: minimise.sh PROGRAM
set -u
program=$1
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
command -v xprop >/dev/null || { echo "xprop is missing"; exit 1; }
. "$(dirname "$0")/lib.sh"

trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$runtime"' EXIT

# The X window of the program's visible window of that size.
window_of() { shown "$1" "$2" && echo "$WINDOW"; }

# Starts the program afresh, skips the splash by a click and waits for the menu.
start() {
    XDG_RUNTIME_DIR=$runtime "$program" >/dev/null 2>&1 &
    pid=$!
    wait_for 10000 shown 552 316 >/dev/null || { fail "the splash did not show"; return 1; }
    sleep 0.3
    shown 552 316 && click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) # the splash, anywhere
    wait_for 10000 shown 640 480 >/dev/null || { fail "the menu did not show"; return 1; }
    menu=$(window_of 640 480)
    sleep 0.5
}
stop() {
    kill "$pid" 2>/dev/null
    wait_for 10000 ended >/dev/null || fail "the program did not end on SIGTERM"
    wait "$pid" 2>/dev/null
    pid=
}

# $1 names the window, $2 x $3 is its size, $4 the menu's hot-spot that opens it, $5 the
# window in the layout, $6 and $7 its minimise and close hot-spots; $8 is the window activated
# to get the program back: "itself" or "menu".
round() {
    local name=$1 w=$2 h=$3 own
    echo "== the $name: minimised, given back through $8, closed, opened again"
    start || return 1
    click mainf "$4"
    wait_for 15000 shown "$w" "$h" >/dev/null || { fail "the menu did not open the $name"; return 1; }
    own=$(window_of "$w" "$h")
    sleep 0.5
    click "$5" "$6"
    wait_for 5000 none_shown >/dev/null || { fail "a window stayed on screen"; return 1; }
    if [ "$8" = itself ]; then xdotool windowactivate "$own"; else xdotool windowactivate "$menu"; fi
    wait_for 5000 shown "$w" "$h" >/dev/null || { fail "the $name did not come back"; return 1; }
    wait_for 5000 shown 640 480 >/dev/null || { fail "the menu did not come back"; return 1; }
    sleep 0.5
    click "$5" "$7"
    wait_for 5000 gone "$w" "$h" >/dev/null || { fail "the $name stayed open"; return 1; }
    sleep 0.3
    click mainf "$4"
    wait_for 15000 shown "$w" "$h" >/dev/null ||
        { fail "the menu did not open the $name again on screen"; return 1; }
    echo "ok: the $name opened again"
}

for through in itself menu; do
    round reader 800 600 Label4 bookf Label2 Label1 "$through"
    stop
    round search 640 251 Label5 searchf Label2 Label1 "$through"
    stop
    round "information page" 800 600 Label6 htmlf Label2 Label1 "$through"
    stop
done

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
