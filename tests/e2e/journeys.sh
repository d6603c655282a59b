#!/bin/bash
# SPDX-License-Identifier: MIT
# The user's journeys through the real program, on a display with a window manager: every
# hot-spot of every window clicked, the reader with a chapter, its find and copy, the whole-book
# search and a hit opened from it, the chapter print, the three info pages, and the sequence from
# the splash to the end by both paths. After each step the scratch directory holds exactly the
# staged files that step leaves. Screenshots of each window go to ARTIFACTS.
# Usage: journeys.sh PROGRAM BLOB_DIR ARTIFACTS
set -u
program=$1
blobs=$2
artifacts=$3
source "$(dirname "$0")/lib.sh"
mkdir -p "$artifacts"
# Each failure keeps the screen as it was.
fail() {
    failures=$((failures + 1))
    echo "FAIL: $* (screen: failure-$failures.png)"
    import -window root "$artifacts/failure-$failures.png"
}
for tool in import convert xclip perl; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

# Typed as a user with a Latin keyboard types them, through the program's own Arabic layout.
word=المطر          # in chapters 2, 4, 6, 7 and 10
word_keys="hgl'v"
missing_keys=yyyyyy # غغغغغغ, nowhere in the book

# --- what the screen and the scratch directory show

screenshot() {
    import -window root "$artifacts/$1.png" && ok "screenshot $artifacts/$1.png"
}

# The darkest grey (0 to 255) in the rectangle "left top width height" at origin $1 ("x,y").
darkest() {
    local ox=${1%,*} oy=${1#*,}
    import -window root -crop "${4}x${5}+$((ox + $2))+$((oy + $3))" +repage -colorspace gray \
        -format '%[fx:int(255*minima)]' info: 2>/dev/null
}
# Whether text is drawn in control $3 of layout window $2 (on screen at $1).
has_text() {
    local l t w h
    read -r l t w h < <(rect "$2" "$3")
    # Inside the frame and clear of the scroll bar on either side.
    [ "$(darkest "$1" $((l + 20)) $((t + 3)) $((w - 40)) $((h - 6)))" -lt 110 ]
}

# The scratch directory holds exactly the files named (none: empty), each a file of its own
# user only.
scratch_is() {
    local want have
    want=$(printf '%s\n' "$@" | sort | xargs)
    have=$(ls -A "$scratch" 2>/dev/null | sort | xargs)
    if [ "$have" != "$want" ]; then fail "$step: the scratch directory holds [$have], expected [$want]"; return; fi
    [ "$(stat -c %a "$scratch")" = 700 ] || fail "$step: the scratch directory has mode $(stat -c %a "$scratch")"
    ok "$step: the scratch directory holds [$have]"
}
# The staged chapter file holds chapter $1, inflated.
staged_chapter_is() {
    perl -MCompress::Zlib -e 'local $/; open my $f, "<:raw", $ARGV[0] or die; print uncompress(<$f>)' \
        "$blobs/trial$1.rtf" >"$runtime/expected.rtf"
    if cmp -s "$runtime/expected.rtf" "$scratch/5.rtf"; then ok "$step: 5.rtf holds chapter $1"; else fail "$step: 5.rtf does not hold chapter $1"; fi
}

# A message box of the program: a window with its title of none of the windows' sizes.
message_box() {
    local id
    for id in $(program_windows); do
        geometry "$id"
        case "${WIDTH}x$HEIGHT" in 552x316 | 640x480 | 800x600 | 640x251) ;; *) box=$id; return 0 ;; esac
    done
    return 1
}
# Expects the message box to come up and closes it: Escape, as a user dismisses it (Enter would
# reach the window below once the box has gone), else a click on its one button.
expect_message() {
    local box= boxes=0
    wait_for 10000 message_box >/dev/null || { fail "$1: no message box"; return 1; }
    while [ "$boxes" -lt 5 ] && message_box; do
        boxes=$((boxes + 1))
        xdotool windowactivate --sync "$box" 2>/dev/null
        "$play" key Escape
        if ! wait_for 3000 no_box >/dev/null && message_box; then
            click_at $((X + WIDTH - 40)) $((Y + HEIGHT - 22))
        fi
        wait_for 5000 no_box >/dev/null || { fail "$1: the message box stayed"; return 1; }
        sleep 0.5 # a second box would be up by now
    done
    [ "$boxes" = 1 ] || echo "NOTE: $1: $boxes message boxes, one after the other"
    ok "$1: the message box showed and closed"
}
no_box() { ! message_box; }
no_message() { sleep 0.5; ! message_box || fail "$1: an unexpected message box"; }

# The window of that size shows, centred or at $3 ("x,y"); sets `at` to its origin "x,y" and
# WINDOW to it.
expect_window() {
    wait_for 15000 shown "$1" "$2" >/dev/null || { fail "$step: no window of $1 x $2"; return 1; }
    shown "$1" "$2"
    [ "$X,$Y" = "${3:-$(((screen_w - $1) / 2)),$(((screen_h - $2) / 2))}" ] || fail "$step: the window is at $X,$Y"
    at="$X,$Y"
}

# The reader opened from a hit stands beside the search window, neither overlapping the other
# nor leaving the screen; sets `reader` and `search` to their origins.
expect_beside() {
    wait_for 15000 shown 800 600 >/dev/null || { fail "$step: no reader"; return 1; }
    shown 800 600
    local rx=$X ry=$Y
    shown 640 251 || { fail "$step: the search window went"; return 1; }
    if [ $((rx + 800)) -le "$X" ] || [ $((X + 640)) -le "$rx" ] || [ $((ry + 600)) -le "$Y" ] ||
        [ $((Y + 251)) -le "$ry" ]; then
        ok "$step: the reader stands beside the search window"
    else
        fail "$step: the reader at $rx,$ry covers the search window at $X,$Y"
    fi
    [ "$rx" -ge 0 ] && [ "$ry" -ge 0 ] && [ $((rx + 800)) -le "$screen_w" ] &&
        [ $((ry + 600)) -le "$screen_h" ] || fail "$step: the reader at $rx,$ry leaves the screen"
    reader="$rx,$ry"
    search="$X,$Y"
}
expect_gone() { wait_for 10000 gone "$1" "$2" >/dev/null || fail "$step: the $1 x $2 window stayed"; }

# Minimise through hot-spot $2 of layout window $1, of size $3 x $4 at $5: every window of
# the program leaves the screen; activating the main menu, as the desktop's task list does for
# the application, brings them back in their places.
minimise_and_restore() {
    local place=$5
    click "$1" "$2"
    if wait_for 10000 none_shown >/dev/null; then
        ok "$step: minimised"
    else
        fail "$step: the windows stayed on screen"
    fi
    xdotool windowactivate "$menu_window" 2>/dev/null
    wait_for 10000 shown "$3" "$4" >/dev/null || { fail "$step: not restored"; return 1; }
    shown "$3" "$4"
    [ "$X,$Y" = "$place" ] || fail "$step: restored at $X,$Y, was at $place"
    sleep 0.3
}

# The clipboard after the text view's pop-up menu ran copy, with a marker in the clipboard before.
# The pop-up menu: a window of the program far smaller than its windows (copy first, then read
# aloud, save as PDF and the marks' items); sets X, Y, WIDTH and HEIGHT to it.
pop_up() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        geometry "$id"
        [ "$HEIGHT" -lt 320 ] && [ "$WIDTH" -lt 400 ] && return 0
    done
    return 1
}
copy_from_text_view() {
    local l t w h holder
    printf 'marker' | xclip -selection clipboard -quiet -i >/dev/null 2>&1 &
    holder=$!
    sleep 0.2
    click bookf RichEdit1 right
    if wait_for 5000 pop_up >/dev/null && pop_up; then
        # Copy, the first item, a line of the menu's text high.
        click_at $((X + WIDTH / 2)) $((Y + 12))
    else
        echo "no pop-up menu" >&2
    fi
    # The marker's holder leaves once the program takes the clipboard.
    wait_for 5000 ended "$holder" >/dev/null || kill "$holder"
    xclip -selection clipboard -o 2>/dev/null
}
expect_copied() {
    local got
    got=$(copy_from_text_view "$reader")
    [ "$got" = "$1" ] && ok "$step: copy gave the selection" || fail "$step: copy gave [$got], expected [$1]"
}

type_into() { # types $3 into edit $2 of window $1, replacing its text
    "$play" type "$1" "$2" "$3"
    sleep 0.2
}

# The helper processes of the program (the browser engine's), remembered while it runs.
helpers=
note_helpers() { helpers="$helpers $(pgrep -d ' ' -P "$pid")"; }
helpers_gone() {
    local p
    for p in $helpers; do kill -0 "$p" 2>/dev/null && return 1; done
    return 0
}

# --- the journeys

journey_menu() {
    step="menu"
    local windows
    expect_window 640 480 && menu=$at || return 1
    menu_window=$WINDOW
    sleep 0.3
    scratch_is
    screenshot menu
    step="menu: the hidden link and print button"
    windows=$(program_windows | wc -l)
    click mainf Label1
    click mainf Button1
    sleep 1
    [ "$(program_windows | wc -l)" = "$windows" ] || fail "$step: a window opened"
    no_message "$step"
    scratch_is
    step="menu: minimise"
    minimise_and_restore mainf Label10 640 480 "$menu"
}

journey_reader() {
    step="reader: opened"
    click mainf Label4
    expect_window 800 600 "$reader" && reader=$at || return 1
    scratch_is 5.rtf # the hit's chapter, still staged
    step="reader: find with an empty find box"
    click bookf Label4
    expect_message "$step"
    step="reader: chapter 4 from the list"
    "$play" row bookf ListBox1 3
    wait_for 10000 has_text "$reader" bookf RichEdit1 >/dev/null || fail "$step: no text shows"
    sleep 0.3
    scratch_is
    screenshot reader-chapter
    step="reader: find"
    type_into bookf Edit1 "$word_keys"
    click bookf Label4
    no_message "$step"
    expect_copied "$word"
    step="reader: find again with Enter, past the last occurrence and over to the first"
    local finds
    for finds in 1 2 3 4 5 6 7 8 9 10; do
        "$play" key Return
        sleep 0.2
    done
    no_message "$step"
    expect_copied "$word"
    screenshot reader-find
    step="reader: find a word the chapter lacks"
    type_into bookf Edit1 "$missing_keys"
    click bookf Label4
    expect_message "$step"
    journey_print
    step="reader: minimise"
    minimise_and_restore bookf Label2 800 600 "$reader"
    step="reader: back"
    click bookf Label3
    expect_gone 800 600
    scratch_is
    step="reader: reopened, closed"
    click mainf Label4
    expect_window 800 600 "$reader" && reader=$at || return 1
    has_text "$reader" bookf RichEdit1 || fail "$step: the chapter is gone"
    click bookf Label1
    expect_gone 800 600
    scratch_is
}

newest_job() {
    lpstat -W all -o "$1" 2>/dev/null | sed -n "s/^$1-\([0-9]*\) .*/\1/p" | sort -n | tail -1 |
        grep . || echo 0
}

job_after() { [ "$(newest_job "$1")" -gt "$2" ]; }

journey_print() {
    local queue before
    step="reader: print"
    queue=$(lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
    if [ -z "$queue" ]; then
        echo "SKIP: $step: there is no default printer"
        return 0
    fi
    # The newest job's number: the scheduler keeps only so many jobs, so counting them would not do.
    before=$(newest_job "$queue")
    click bookf Label5
    if wait_for 60000 job_after "$queue" "$before" >/dev/null; then
        ok "$step: a job reached $queue"
    else
        fail "$step: no job reached $queue"
    fi
    no_message "$step"
    scratch_is
}

journey_search() {
    step="search: opened"
    click mainf Label5
    expect_window 640 251 && search=$at || return 1
    scratch_is
    step="search: an empty search"
    click searchf Label4
    expect_message "$step"
    step="search: a string found nowhere"
    type_into searchf Edit1 "$missing_keys"
    "$play" key Return
    expect_message "$step"
    has_text "$search" searchf ListBox1 && fail "$step: the result list shows rows"
    step="search: hits"
    type_into searchf Edit1 "$word_keys"
    click searchf Label4
    wait_for 10000 has_text "$search" searchf ListBox1 >/dev/null || fail "$step: no rows"
    no_message "$step"
    scratch_is 5.rtf
    staged_chapter_is 12
    screenshot search-hits
    step="search: the first hit opened"
    "$play" row searchf ListBox1 0 double
    expect_beside || return 1
    scratch_is 5.rtf
    staged_chapter_is 2
    screenshot reader-hit
    expect_copied "$word"
    step="search: the reader closed beside it"
    click bookf Label1
    expect_gone 800 600
    shown 640 251 || fail "$step: the search window went"
    step="search: minimise"
    minimise_and_restore searchf Label2 640 251 "$search"
    step="search: closed"
    click searchf Label1
    expect_gone 640 251
    scratch_is 5.rtf
}

# Info page $1 through menu hot-spot $2, closed through $3.
journey_info() {
    step="info page $1: opened"
    click mainf "$2"
    expect_window 800 600 && info=$at || return 1
    scratch_is "$1.htm"
    wait_for 30000 has_text "$info" htmlf WebBrowser1 >/dev/null || fail "$step: the page shows nothing"
    note_helpers
    screenshot "info-$1"
    if [ "$1" = 1 ]; then
        step="info page 1: minimise"
        minimise_and_restore htmlf Label2 800 600 "$info"
    fi
    step="info page $1: closed"
    click htmlf "$3"
    expect_gone 800 600
    scratch_is
}

echo "== the clicked path through every window, left by the exit button, ended by a click"
if start; then
    sleep 0.5
    note_helpers
    click_at $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) # the splash, anywhere
    if journey_menu; then
        journey_info 1 Label6 Label3
        journey_info 2 Label7 Label1
        journey_info 3 Label8 Label3
        journey_search
        journey_reader
        step="exit"
        click mainf Label11
        expect_gone 640 480
        shown 552 316 || fail "exit: the splash did not come back"
        screenshot exit
        sleep 0.3
        click_at $((screen_w / 2)) $((screen_h / 2))
    fi
    finish
    step="after the end"
    scratch_is
    wait_for 10000 helpers_gone >/dev/null && ok "no helper process left" || fail "helper processes left:$helpers"
fi

echo "== the timed path, left by the close button"
if start; then
    note_helpers
    step="menu"
    expect_window 640 480 && click mainf Label9
    expect_gone 640 480
    finish
    step="after the end"
    scratch_is
    wait_for 10000 helpers_gone >/dev/null && ok "no helper process left" || fail "helper processes left:$helpers"
fi

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
