#!/bin/bash
# SPDX-License-Identifier: MIT
# The real program driven from outside as a user drives it: it is started, its windows are
# watched on the X display (DISPLAY) and its drawn buttons clicked by the player, and what shows
# when is compared with the expected times and places. Usage: run.sh PROGRAM
set -u
program=$1
source "$(dirname "$0")/lib.sh"

menu_place() {
    shown 640 480
    [ "$X,$Y" = "$(((screen_w - 640) / 2)),$(((screen_h - 480) / 2))" ] || fail "the menu is at $X,$Y"
}

echo "== the timed path, left by the close button"
if start; then
    menu_at=$(wait_for 10000 shown 640 480) || fail "the menu did not show"
    menu_place
    within "$splash_at" "$menu_at" 2900 4500 "the menu after the splash"
    hidden_at=$(wait_for 5000 gone 552 316) || fail "the splash stayed"
    within "$menu_at" "$hidden_at" 0 800 "the splash hidden after the menu"
    sleep 0.5
    click mainf Label9
    clicked=$(now)
    wait_for 2000 shown 552 316 >/dev/null || fail "the splash did not come back"
    wait_for 2000 gone 640 480 >/dev/null || fail "the menu stayed"
    finish && within "$clicked" "$exit_at" 1400 2700 "the end after leaving the menu"
fi

echo "== the clicked path, left by the exit button, ended by a click"
if start; then
    sleep 0.5
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) # the splash, anywhere
    clicked=$(now)
    menu_at=$(wait_for 3000 shown 640 480) || fail "the menu did not open on the click"
    menu_place
    within "$clicked" "$menu_at" 0 1000 "the menu after the click"
    sleep 3
    shown 552 316 || fail "the splash was hidden beneath the menu"
    [ "$(program_windows | wc -l)" = 2 ] || fail "the menu opened twice"
    click mainf Label11
    wait_for 2000 gone 640 480 >/dev/null || fail "the menu stayed"
    sleep 0.3
    click_at $((screen_w / 2)) $((screen_h / 2))
    clicked=$(now)
    finish && within "$clicked" "$exit_at" 0 800 "the end after the click in the exit phase"
fi

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
