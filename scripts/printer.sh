#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes sure the print tests have a printer: the CUPS scheduler running and a cups-pdf queue,
# Qavelund_PDF, as the default. Only root can start the scheduler or add the queue; anyone
# else is told what is missing, and the print tests then skip (or fail, under CI).
set -u

# `lpstat -r` exits 0 whether or not the scheduler runs; only its words tell.
cups_up() { lpstat -r 2>/dev/null | grep -q 'scheduler is running'; }

if ! cups_up; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "printer.sh: the CUPS scheduler is not running and only root can start it" >&2
        exit 1
    fi
    echo "printer.sh: starting the CUPS scheduler"
    cupsd
    for _ in $(seq 1 50); do cups_up && break; sleep 0.2; done
    cups_up || { echo "printer.sh: cupsd did not start" >&2; exit 1; }
fi
if ! lpstat -p Qavelund_PDF >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "printer.sh: there is no Qavelund_PDF queue and only root can add it" >&2
        exit 1
    fi
    lpadmin -p Qavelund_PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
fi
if [ "$(lpstat -d 2>/dev/null | sed 's/.*: //')" != Qavelund_PDF ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "printer.sh: Qavelund_PDF is not the default printer and only root can make it so" >&2
        exit 1
    fi
    lpadmin -d Qavelund_PDF
fi
exit 0
