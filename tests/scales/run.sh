#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the scales suite at one desktop scale, on the X display DISPLAY of the given size, under
# its window manager (desktop.sh --wm).
# Usage: run.sh SUITE WIDTH HEIGHT SCALE RATIO SHOTS, RATIO being the scale the program must run
# at, SHOTS the directory the windows' grabs go to.
set -u
suite=$1 width=$2 height=$3 scale=$4 ratio=$5 shots=$6
command -v xdotool >/dev/null || { echo "xdotool is missing"; exit 1; }
. "$(dirname "$0")/../e2e/lib.sh"
trap 'rm -rf "$runtime"' EXIT

[ "$screen_w x $screen_h" = "$width x $height" ] || { echo "FAIL: the display is $screen_w x $screen_h"; exit 1; }

XDG_RUNTIME_DIR=$runtime QT_SCALE_FACTOR=$scale QAVELUND_SCREEN=${width}x$height \
    QAVELUND_RATIO=$ratio QAVELUND_SCREENSHOTS=$shots "$suite"
