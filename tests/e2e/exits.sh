#!/bin/bash
# SPDX-License-Identifier: MIT
# How the real program ends when it cannot start or is told to stop: without a display it says
# so in one line and exits with 1; on SIGTERM or SIGINT it ends as its own exit does, with
# exit code 0, its staged files deleted and the browser engine's processes gone. The signal
# cases run on the X display (DISPLAY). Usage: exits.sh PROGRAM
set -u
program=$1
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 1; }
. "$(dirname "$0")/lib.sh"

work=$(mktemp -d)
trap '[ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null
      rm -rf "$work" "$runtime"' EXIT
failures=0
display=$DISPLAY

# Runs the program in the environment given as NAME=VALUE arguments, none of the display's
# variables inherited, and checks that it wrote one line matching $1 and exited with 1.
refused() {
    local pattern=$1 code
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY "$@" \
        "$program" >"$work/out" 2>"$work/err"
    code=$?
    if [ "$code" != 1 ]; then fail "exit code $code, expected 1"; return; fi
    [ -s "$work/out" ] && fail "it wrote to stdout: $(head -c 200 "$work/out")"
    if [ "$(wc -l <"$work/err")" != 1 ] || ! grep -Eq "$pattern" "$work/err"; then
        fail "stderr was not one line matching '$pattern':"; cat "$work/err"; return
    fi
    echo "ok: exit code 1 and: $(cat "$work/err")"
}

echo "== no display at all"
refused '^Qavelund: no display.*DISPLAY' XDG_RUNTIME_DIR="$work"

echo "== X asked for by QT_QPA_PLATFORM, and no DISPLAY"
refused '^Qavelund: cannot open an X display: DISPLAY is not set' QT_QPA_PLATFORM=xcb

echo "== a display where no X server answers"
refused '^Qavelund: .*X display ":4711"' DISPLAY=:4711

echo "== an X server that refuses this user (no authorisation)"
xvfb-run -a -s "-screen 0 640x480x24" bash -c '
    env -u XAUTHORITY XAUTHORITY=/nonexistent "$0" >"$1/out" 2>"$1/err"; echo $? >"$1/code"
    echo "$DISPLAY" >"$1/display"' "$program" "$work"
refused_display=$(cat "$work/display")
if [ "$(cat "$work/code")" = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] &&
    grep -q "^Qavelund: .*X display \"$refused_display\"" "$work/err"; then
    echo "ok: exit code 1 and: $(cat "$work/err")"
else
    fail "exit code $(cat "$work/code"), stderr:"; cat "$work/err"
fi

echo "== Wayland alone: the program goes to the Wayland display, not to X"
refused '^Qavelund: .*Wayland display "qavelund-none"' WAYLAND_DISPLAY=qavelund-none \
    XDG_RUNTIME_DIR="$work"

# The process ids of every process below $1.
descendants() {
    local child
    for child in $(pgrep -P "$1"); do
        echo "$child"
        descendants "$child"
    done
}
# Whether none of the processes in engine runs any more (gone, or a zombie not yet reaped).
engine_ended() {
    local p
    for p in $engine; do
        [ -e "/proc/$p" ] && [ "$(awk '{print $3}' "/proc/$p/stat" 2>/dev/null)" != Z ] && return 1
    done
    return 0
}
# Whether a window of the program other than its own windows (a box) is on screen.
box_shown() {
    local id
    for id in $(program_windows); do
        geometry "$id"
        [ "$WIDTH" -lt 552 ] && return 0 # narrower than any window of the program
    done
    return 1
}
no_box() { ! box_shown; }
page_staged() { [ -e "$runtime/qavelund/1.htm" ]; }

# Starts the program on the display with a scratch directory of its own, in a process group
# of its own (so that SIGINT is not ignored, as it is for a background job without job
# control), and waits for its first window.
start() {
    runtime=$(mktemp -d -p "$work")
    set -m
    DISPLAY=$display XDG_RUNTIME_DIR=$runtime "$program" >/dev/null 2>&1 &
    pid=$!
    set +m
    wait_for 10000 shown 552 316 >/dev/null || { fail "the splash did not show"; return 1; }
}

# Sends signal $1 and checks the end: exit code 0, no staged file left, no engine process.
stop_with() {
    local code left
    engine=$(descendants "$pid")
    kill -"$1" "$pid"
    wait_for 15000 ended >/dev/null || { fail "the program did not end on SIG$1"; return; }
    wait "$pid"
    code=$?
    pid=
    [ "$code" = 0 ] && echo "ok: exit code 0 on SIG$1" || fail "exit code $code on SIG$1"
    left=$(ls -A "$runtime/qavelund" 2>/dev/null)
    [ -z "$left" ] && echo "ok: no staged file left" || fail "staged files left: $left"
    if [ -n "$engine" ]; then
        wait_for 10000 engine_ended >/dev/null && echo "ok: the engine's processes ended" ||
            fail "engine processes outlived the program"
    fi
}

echo "== SIGTERM with an information page open"
if start; then
    wait_for 10000 shown 640 480 >/dev/null || fail "the menu did not show"
    click mainf Label6 # the first page
    if wait_for 10000 page_staged >/dev/null; then
        echo "ok: the page is open"
        sleep 1
        stop_with TERM
    else
        fail "the page did not open"
    fi
fi

# A chapter that is one word of a million letters, made into a book by qavelund-make: the
# reader lays it out in a moment (the loading breaks the word for layout), so SIGTERM, sent as
# the reader shows it, ends the program as ever.
echo "== SIGTERM with a chapter of one word of a million letters open"
maker=$(dirname "$program")/qavelund-make
book=$work/word-book
cp -r "$(dirname "$0")/../fixtures/makebook" "$book"
{ printf '{\\rtf1\\ansi\\ansicpg1256 '; head -c 1000000 /dev/zero | tr '\0' '\310'; printf '}'; } \
    >"$book/chapters/01.rtf"
rm -f "$book/chapters/01.txt"
if "$maker" "$book" -o "$work/word-program" 2>"$work/err" &&
    grep -q "warning: .*01.rtf: a word of 1000000 characters without a space" "$work/err"; then
    echo "ok: made, with the maker's warning: $(cat "$work/err")"
    program_made=$program
    program=$work/word-program
    runtime=$(mktemp -d -p "$work")
    set -m
    DISPLAY=$display XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime/config "$program" --fresh \
        >/dev/null 2>&1 &
    pid=$!
    set +m
    if wait_for 20000 shown 640 480 >/dev/null; then
        click mainf Label4 # the reader
        if wait_for 15000 shown 800 600 >/dev/null; then
            echo "ok: the reader shows"
            "$play" row bookf ListBox1 0 # the chapter of one word
            sleep 1 # its layout under way (it took 16 s, deaf to the signal, unbroken)
            stop_with TERM
        else
            fail "the reader did not show"
        fi
    else
        fail "the menu did not show"
    fi
    [ -n "$pid" ] && kill -9 "$pid" && pid=
    program=$program_made
else
    fail "the book was not made as expected:"; cat "$work/err"
fi

echo "== SIGINT (Ctrl+C) during the splash"
if start; then
    stop_with INT
fi

echo "== SIGHUP (the terminal closed) with the menu open"
if start; then
    wait_for 10000 shown 640 480 >/dev/null || fail "the menu did not show"
    stop_with HUP
fi

# Limits too low for the browser engine: the first page gives the error box instead of the
# viewer, and the program goes on (the box is answered, the menu answers, SIGTERM ends it).
for limit in "-n 32" "-v 1048576"; do
    echo "== ulimit $limit: the first page"
    runtime=$(mktemp -d -p "$work")
    set -m
    (ulimit $limit && DISPLAY=$display XDG_RUNTIME_DIR=$runtime exec "$program") >/dev/null 2>&1 &
    pid=$!
    set +m
    if ! wait_for 10000 shown 640 480 >/dev/null; then
        fail "the menu did not show"
        kill -9 "$pid"
        pid=
        continue
    fi
    click mainf Label6
    if wait_for 10000 box_shown >/dev/null; then
        sleep 1
        ended && fail "the program ended at the first page"
        gone 800 600 && echo "ok: the box, no viewer" || fail "the viewer was shown"
        "$play" key Return
        wait_for 3000 no_box >/dev/null || fail "the box stayed"
        click mainf Label6 # the menu answers: the box again
        wait_for 10000 box_shown >/dev/null || fail "the menu did not answer after the box"
        kill -TERM "$pid"
        if wait_for 5000 ended >/dev/null; then
            wait "$pid"
            code=$?
            [ "$code" = 0 ] && echo "ok: exit code 0 on SIGTERM" || fail "exit code $code"
        else
            fail "the program did not end on SIGTERM"
            kill -9 "$pid"
        fi
        pid=
    else
        fail "no box at the first page"
        kill -9 "$pid"
        pid=
    fi
done

# No place to stage into at all (no runtime directory, /tmp read-only, in a mount namespace of
# its own): the error box comes while the windows are made, and SIGTERM ends the program there.
# A program that lies under /tmp (a clone there) is mounted back at its place, from the
# directory the shell stands in, which the new /tmp does not hide.
echo "== SIGTERM during the start-up error box"
if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null; then
    echo "SKIPPED: needs root and unshare for a read-only /tmp"
else
    tree=$(readlink -f "$program")
    case $tree in /tmp/*/*) tree=${tree#/tmp/} tree=/tmp/${tree%%/*} ;; *) tree= ;; esac
    DISPLAY=$display unshare -m sh -c 'auth=$(base64 -w0 "${XAUTHORITY:-/dev/null}")
        { [ -z "$1" ] || cd "$1"; } && mount -t tmpfs tmpfs /tmp &&
        echo "$auth" | base64 -d >/tmp/xauth &&
        { [ -z "$1" ] || { mkdir "$1" && mount --no-canonicalize --bind . "$1"; }; } &&
        mount -o remount,ro /tmp && XAUTHORITY=/tmp/xauth exec env -u XDG_RUNTIME_DIR "$0"' \
        "$program" "$tree" >/dev/null 2>&1 &
    pid=$!
    if wait_for 10000 box_shown >/dev/null; then
        kill -TERM "$pid"
        if wait_for 5000 ended >/dev/null; then
            wait "$pid"
            code=$?
            [ "$code" = 0 ] && echo "ok: the box ended on SIGTERM, exit code 0" ||
                fail "exit code $code on SIGTERM during the box"
        else
            fail "SIGTERM during the start-up box was lost"
            kill -9 "$pid"
        fi
    else
        fail "no error box with nowhere to stage"
        kill -9 "$pid"
    fi
    pid=
fi

# The runtime directory and /tmp both full (small tmpfs mounts in a mount namespace of its own):
# the boxes come while the windows after the splash are made, the splash's delay runs out behind
# them, and the program goes on; answered, the boxes give way to the menu.
echo "== the runtime directory and /tmp full: the start-up boxes"
if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null; then
    echo "SKIPPED: needs root and unshare for full tmpfs mounts"
else
    tree=$(readlink -f "$program")
    case $tree in /tmp/*/*) tree=${tree#/tmp/} tree=/tmp/${tree%%/*} ;; *) tree= ;; esac
    DISPLAY=$display unshare -m sh -c 'auth=$(base64 -w0 "${XAUTHORITY:-/dev/null}")
        { [ -z "$1" ] || cd "$1"; } && mount -t tmpfs -o size=1m tmpfs /tmp &&
        echo "$auth" | base64 -d >/tmp/xauth &&
        { [ -z "$1" ] || { mkdir "$1" && mount --no-canonicalize --bind . "$1"; }; } &&
        mkdir -m 700 /tmp/runtime && mount -t tmpfs -o size=64k,mode=700 tmpfs /tmp/runtime &&
        { dd if=/dev/zero of=/tmp/runtime/fill bs=4k; dd if=/dev/zero of=/tmp/fill bs=4k; } 2>/dev/null
        XAUTHORITY=/tmp/xauth XDG_RUNTIME_DIR=/tmp/runtime exec "$0"' \
        "$program" "$tree" >/dev/null 2>"$work/err" &
    pid=$!
    if wait_for 10000 box_shown >/dev/null; then
        sleep 4 # past the splash's delay, a box still up
        if ended; then
            wait "$pid"
            fail "the program ended behind the start-up box, exit code $?"
        else
            echo "ok: the program lives on behind the box"
            for _ in 1 2 3 4 5 6 7 8; do
                shown 640 480 && break
                box_shown && "$play" key Return
                sleep 1
            done
            wait_for 10000 shown 640 480 >/dev/null && echo "ok: the menu came after the boxes" ||
                fail "the menu did not come after the boxes"
            # A box still up over the menu takes the Enter keys, not the menu's button behind.
            for _ in 1 2 3 4 5 6; do
                box_shown || break
                "$play" key Return
                sleep 1
            done
            no_box && echo "ok: the boxes took the keys" || fail "a box stayed up"
            gone 800 600 && echo "ok: no key reached the menu behind a box" ||
                fail "a key behind a box opened the reader"
            kill -TERM "$pid"
            if wait_for 5000 ended >/dev/null; then
                wait "$pid"
                code=$?
                [ "$code" = 0 ] && echo "ok: exit code 0 on SIGTERM" || fail "exit code $code"
            else
                fail "the program did not end on SIGTERM"
                kill -9 "$pid"
            fi
        fi
    else
        fail "no error box with the runtime directory and /tmp full:"; cat "$work/err"
        kill -9 "$pid"
    fi
    pid=
fi

echo "== Wayland alone, with a compositor (weston, headless): the program runs there"
if command -v weston >/dev/null; then
    runtime=$(mktemp -d -p "$work")
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=qavelund-wayland \
        --idle-time=0 >"$work/weston.log" 2>&1 &
    weston=$!
    if wait_for 10000 test -S "$runtime/qavelund-wayland" >/dev/null; then
        set -m
        env -u DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY XDG_RUNTIME_DIR="$runtime" \
            WAYLAND_DISPLAY=qavelund-wayland "$program" >/dev/null 2>"$work/err" &
        pid=$!
        set +m
        # The splash's show handler stages its picture: the scratch directory appears. Once the
        # program has gone on running for a moment, it is there to stay.
        if wait_for 20000 test -d "$runtime/qavelund" >/dev/null && sleep 1 && ! ended; then
            echo "ok: the splash is on the Wayland display"
            stop_with TERM
        else
            fail "the program did not reach the screen on Wayland:"; cat "$work/err"
        fi
    else
        fail "weston did not start:"; cat "$work/weston.log"
    fi
    kill "$weston"
    wait "$weston" 2>/dev/null
    weston=
else
    fail "weston is missing (scripts/qavelund deps installs it)"
fi

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
