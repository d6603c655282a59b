#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes sure the print tests have a printer: the CUPS scheduler running and a cups-pdf queue,
# Qavelund_PDF, as the default; and a second queue, Qavelund_PassThrough, never the default, that
# takes the PDF as it comes and converts nothing (the benchmarks set our share of a print apart
# from cups-pdf's conversions with it). Only root can start the scheduler or add the queue; anyone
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
if ! lpstat -p Qavelund_PassThrough >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
    # cups-pdf's PPD with one filter that hands the PDF on unchanged, to the one file device
    # the scheduler allows without FileDevice (so its settings stay as they are).
    ppd=$(mktemp)
    sed 's/^\*% cupsFilter:.*/*cupsFilter2: "application\/pdf application\/vnd.cups-pdf 0 -"/' \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$ppd"
    lpadmin -p Qavelund_PassThrough -E -v file:/dev/null -P "$ppd"
    rm -f "$ppd"
fi
exit 0
