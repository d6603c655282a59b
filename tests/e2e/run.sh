#!/bin/bash
# The real program driven from outside as a user drives it: it is started, its windows are
# watched on the X display (DISPLAY) and its drawn buttons clicked with xdotool, and what shows
# when is compared with the expected times and places. Usage: run.sh PROGRAM
set -u
program=$1
source "$(dirname "$0")/lib.sh"

menu_place() {
    shown 640 480
    menu_x=$X
    menu_y=$Y
    [ "$X,$Y" = "$(((screen_w - 640) / 2)),$(((screen_h - 480) / 2))" ] || fail "the menu is at $X,$Y"
}

click_menu() { xdotool mousemove $((menu_x + $1)) $((menu_y + $2)) click 1; }

echo "== the timed path, left by the close button"
if start; then
    menu_at=$(wait_for 10000 shown 640 480) || fail "the menu did not show"
    menu_place
    within "$splash_at" "$menu_at" 2900 4500 "the menu after the splash"
    hidden_at=$(wait_for 5000 gone 552 316) || fail "the splash stayed"
    within "$menu_at" "$hidden_at" 0 800 "the splash hidden after the menu"
    sleep 0.5
    click_menu 620 17
    clicked=$(now)
    wait_for 2000 shown 552 316 >/dev/null || fail "the splash did not come back"
    wait_for 2000 gone 640 480 >/dev/null || fail "the menu stayed"
    finish && within "$clicked" "$exit_at" 1400 2700 "the end after leaving the menu"
fi

echo "== the clicked path, left by the exit button, ended by a click"
if start; then
    sleep 0.5
    xdotool mousemove $((X + 275)) $((Y + 150)) click 1
    clicked=$(now)
    menu_at=$(wait_for 3000 shown 640 480) || fail "the menu did not open on the click"
    menu_place
    within "$clicked" "$menu_at" 0 1000 "the menu after the click"
    sleep 3
    shown 552 316 || fail "the splash was hidden beneath the menu"
    [ "$(xdotool search --onlyvisible --name '^Qavelund$' | wc -l)" = 2 ] || fail "the menu opened twice"
    click_menu 590 468
    wait_for 2000 gone 640 480 >/dev/null || fail "the menu stayed"
    sleep 0.3
    xdotool mousemove $((screen_w / 2)) $((screen_h / 2)) click 1
    clicked=$(now)
    finish && within "$clicked" "$exit_at" 0 800 "the end after the click in the exit phase"
fi

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
