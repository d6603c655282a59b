#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command in a session of its own, so that suites run beside each other: a private
# runtime directory (XDG_RUNTIME_DIR, where the program stages its files) and configuration
# directory (XDG_CONFIG_HOME, where the reader keeps its place); with --screen, an X display of
# its own (Xvfb, of that size, 24 bits), on which the pointer, the stacking and the clipboard
# are the command's alone; with --wm, the openbox window manager on it, as a user's desktop
# has one (skipped, exit code 77, where openbox is missing). The server picks a free display
# number itself, so runs started at once never race for one; it takes local clients only.
# Everything ends with the command, whose exit code this is. Every wait is bounded.
# Usage: desktop.sh [--wm] [--screen WIDTHxHEIGHT] COMMAND [ARGUMENT...]
set -u
wm= size=
while :; do
    case ${1:-} in
    --wm) wm=openbox; shift ;;
    --screen) size=$2; shift 2 ;;
    *) break ;;
    esac
done
[ -n "$wm" ] && [ -z "$size" ] && size=1280x1024
if [ -n "$size" ]; then
    command -v Xvfb >/dev/null || { echo "Xvfb is missing"; exit 1; }
fi
if [ -n "$wm" ]; then
    command -v openbox >/dev/null || { echo "SKIPPED: no window manager, and openbox is missing"; exit 77; }
    command -v xprop >/dev/null || { echo "xprop is missing"; exit 1; }
fi

work=$(mktemp -d)
server= manager=
trap '[ -n "$manager" ] && kill "$manager" 2>/dev/null
      [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
      rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config

if [ -n "$size" ]; then
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/number" \
        >"$work/server.log" 2>&1 &
    server=$!
    for _ in $(seq 1 400); do
        [ -s "$work/number" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    number=$(head -n 1 "$work/number" 2>/dev/null)
    [ -n "$number" ] || { echo "Xvfb did not start:"; cat "$work/server.log"; exit 1; }
    export DISPLAY=:$number
    unset XAUTHORITY WAYLAND_DISPLAY
fi

managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if [ -n "$wm" ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    manager=$!
    for _ in $(seq 1 200); do
        managed && break
        sleep 0.05
    done
    managed || { echo "openbox did not start"; exit 1; }
fi

"$@"
