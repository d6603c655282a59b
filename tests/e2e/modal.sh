#!/bin/bash
# SPDX-License-Identifier: MIT
# A window shown modally stays modal under a window manager: with the search open over the
# menu, a click on the part of the menu the search leaves uncovered must not raise the menu
# above it, and a close of the menu asked through the window manager does nothing; the search
# keeps the user's input and the menu answers again once it is closed. Runs on the X display
# DISPLAY, under its window manager (desktop.sh --wm). Usage: modal.sh PROGRAM
set -u
program=$1
command -v xprop >/dev/null || { echo "xprop is missing"; exit 1; }
. "$(dirname "$0")/lib.sh"

trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$runtime"' EXIT

# Whether the window manager stacks X window $1 above X window $2.
above() {
    local order
    order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' |
            while read -r w; do echo $((w)); done)
    local a b
    a=$(grep -nx "$1" <<<"$order" | cut -d: -f1)
    b=$(grep -nx "$2" <<<"$order" | cut -d: -f1)
    [ -n "$a" ] && [ -n "$b" ] && [ "$a" -gt "$b" ]
}

echo "== the search over the menu, the menu clicked and closed through the window manager"
if start; then
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) # the splash, anywhere
    wait_for 10000 shown 640 480 >/dev/null || fail "the menu did not show"
    shown 640 480 && menu=$WINDOW menu_x=$X menu_y=$Y
    sleep 0.5
    click mainf Label5
    if wait_for 15000 shown 640 251 >/dev/null; then
        shown 640 251 && search=$WINDOW
        sleep 0.5
        click_at $((menu_x + 320)) $((menu_y + 8)) # the menu's top edge, above the search
        sleep 1
        above "$search" "$menu" && ok "the search stays above the clicked menu" ||
            fail "the menu was raised above the search"
        "$play" close "$menu"
        sleep 1
        ended && fail "the menu's close through the window manager ended the program"
        shown 640 480 && ok "the menu's close through the window manager did nothing" ||
            fail "the menu went on its close through the window manager"
        click searchf Label1
        wait_for 3000 gone 640 251 >/dev/null && ok "the search took the click on its close" ||
            fail "the search took no input"
        sleep 0.5
        # The keys typed after a click on the blocked menu go to the search above it: Escape
        # takes it back to the menu.
        click mainf Label5
        if wait_for 15000 shown 640 251 >/dev/null; then
            sleep 0.5
            click_at $((menu_x + 320)) $((menu_y + 8))
            sleep 1
            "$play" key Escape
            wait_for 3000 gone 640 251 >/dev/null &&
                ok "the keys after a click on the menu went to the search" ||
                { fail "the keys after a click on the menu were lost"; click searchf Label1; }
        else
            fail "the menu did not open the search again"
        fi
        sleep 0.5
        click mainf Label11
        finish
    else
        fail "the menu did not open the search"
    fi
fi

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
