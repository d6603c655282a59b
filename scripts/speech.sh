#!/bin/sh
# SPDX-License-Identifier: MIT
# The tests' own speech service: speech-dispatcher with espeak-ng's voices, listening on a
# socket in DIR (SPEECHD_ADDRESS=unix_socket:DIR/speechd.sock), its sound going to ALSA's null
# device, since a test machine has no sound card; that device takes the sound at once, so an
# utterance ends as soon as it is made. "start DIR" starts it unless it is up there, "stop DIR"
# ends it. Without speech-dispatcher it says so and the speech tests skip.
# "start DIR realtime" sends the sound instead to a PulseAudio server of its own whose one sink
# is a null sink: it takes the sound as fast as a sound card plays it, so an utterance lasts as
# long as it is heard. "start DIR novoice" speaks through speech-dispatcher's dummy module
# alone, a service with no Arabic voice.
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
    if [ "${3:-}" = realtime ]; then
        mkdir -p "$dir/pulse"
        chmod 0700 "$dir/pulse"
        cat >"$dir/pulse/default.pa" <<EOF
load-module module-null-sink sink_name=quiet
set-default-sink quiet
load-module module-native-protocol-unix socket=$dir/pulse/native auth-anonymous=1
EOF
        HOME="$dir/pulse" XDG_RUNTIME_DIR="$dir/pulse" pulseaudio -n -F "$dir/pulse/default.pa" \
            --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
            --log-target="file:$dir/log/pulse.txt"
        sound="AudioOutputMethod \"pulse\""
        export PULSE_SERVER="unix:$dir/pulse/native"
    else
        sound="AudioOutputMethod \"alsa\"
AudioALSADevice \"null\""
    fi
    module=espeak-ng
    [ "${3:-}" = novoice ] && module=dummy
    cat >"$dir/conf/speechd.conf" <<EOF
$sound
AddModule "$module" "sd_$module" "$module.conf"
DefaultModule $module
DefaultLanguage "ar"
EOF
    : >"$dir/conf/modules/$module.conf"
    rm -f "$dir/speechd.sock"
    # It ends by itself once no client has been connected for ten minutes.
    speech-dispatcher -d -l 1 -C "$dir/conf" -c unix_socket -S "$dir/speechd.sock" -t 600 \
        -P "$dir/pid" -L "$dir/log" >"$dir/log/start.txt" 2>&1 ||
        echo "speech-dispatcher did not start (see $dir/log): the speech tests will skip." >&2
    # The service makes its socket before it forks into the background, and the pid file names
    # the process that stays only some time after: wait for both.
    i=0
    until [ -S "$dir/speechd.sock" ] && kill -0 "$(cat "$dir/pid" 2>/dev/null)" 2>/dev/null ||
        [ $i -ge 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    ;;
stop)
    for pid in "$dir/pid" "$dir/pulse/pulse/pid"; do
        if [ -f "$pid" ]; then
            kill "$(cat "$pid")" 2>/dev/null || true
            rm -f "$pid"
        fi
    done
    ;;
*)
    echo "usage: $0 start DIR [realtime] | stop DIR" >&2
    exit 2
    ;;
esac
