#!/bin/sh
# SPDX-License-Identifier: MIT
# The screen reader's view of the real program, on a session bus of its own (the accessibility
# bus is started on it as it is asked for). Usage: run.sh PROGRAM. Skips (77) without the tools.
# Debian's own Python, which the Debian bindings are installed for.
python=/usr/bin/python3
for tool in dbus-run-session $python xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
exec dbus-run-session -- $python "$(dirname "$0")/atspi.py" "$1"
