#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs a command with a print queue of its own as its default (PRINTER): a cups-pdf queue made
# for the run and removed after it, so that suites printing side by side, and anyone else
# printing on this machine, find only their own jobs in it. Making a queue needs root and a
# running scheduler; without them the command prints on the default queue as it stands.
# The command's exit code is this one's. Usage: ownqueue.sh COMMAND [ARGUMENT...]
set -u
queue=
if [ "$(id -u)" = 0 ] && lpstat -r 2>/dev/null | grep -q "is running"; then
    queue=Qavelund_Run_$$
    lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 ||
        queue=
fi
if [ -n "$queue" ]; then
    trap 'lpadmin -x "$queue"' EXIT
    export PRINTER=$queue
fi
"$@"
