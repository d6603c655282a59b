#!/bin/sh
# SPDX-License-Identifier: MIT
# The tests' own speech service: speech-dispatcher with espeak-ng's voices, listening on a
# socket in DIR (SPEECHD_ADDRESS=unix_socket:DIR/speechd.sock), its sound going to ALSA's null
# device, since a test machine has no sound card. "start DIR" starts it unless it is up there,
# "stop DIR" ends it. Without speech-dispatcher it says so and the speech tests skip.
set -eu
dir=$2
case "$1" in
start)
    if ! command -v speech-dispatcher >/dev/null 2>&1; then
        echo "speech-dispatcher is not installed: the speech tests will skip." >&2
        exit 0
    fi
    if [ -f "$dir/pid" ] && kill -0 "$(cat "$dir/pid")" 2>/dev/null; then
        exit 0
    fi
    mkdir -p "$dir/conf/modules" "$dir/log"
    cat >"$dir/conf/speechd.conf" <<EOF
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ar"
EOF
    : >"$dir/conf/modules/espeak-ng.conf"
    rm -f "$dir/speechd.sock"
    # It ends by itself once no client has been connected for ten minutes.
    speech-dispatcher -d -l 1 -C "$dir/conf" -c unix_socket -S "$dir/speechd.sock" -t 600 \
        -P "$dir/pid" -L "$dir/log" >"$dir/log/start.txt" 2>&1 ||
        echo "speech-dispatcher did not start (see $dir/log): the speech tests will skip." >&2
    i=0
    while [ ! -S "$dir/speechd.sock" ] && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    ;;
stop)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
        rm -f "$dir/pid"
    fi
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
