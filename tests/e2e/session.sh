#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the journeys on a display of their own with the openbox window manager, as a user's
# desktop has one: as whoever runs this ("self"), or ("user") as the ordinary user qavelund-e2e,
# made here when missing, with a runtime directory and home of its own. The browser engine's
# sandbox and the scratch directory behave differently for root and for an ordinary user, so
# CI, which runs as root, takes both. The ordinary-user run needs root to switch users; without
# root it is skipped (exit code 77).
# Usage: session.sh self|user PROGRAM BLOB_DIR ARTIFACTS; the player is QAVELUND_PLAY.
set -u
mode=$1
program=$2
blobs=$3
artifacts=$4
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run openbox xprop; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

# The command run on the new display: the window manager first, then the journeys.
desktop='openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "openbox did not start"; exit 1; }
"$0" "$@"
rc=$?
kill $wm
exit $rc'
on_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$desktop" "$here/journeys.sh" "$@"
}

case "$mode" in
display) # as whoever runs it, on a display of its own: what both runs do
    on_display "$program" "$blobs" "$artifacts"
    ;;
self)
    echo "== as $(id -un)"
    on_display "$program" "$blobs" "$artifacts"
    ;;
user)
    [ "$(id -u)" = 0 ] || { echo "SKIP: the ordinary-user run needs root to switch to its user"; exit 77; }
    user=qavelund-e2e
    id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" ||
        { echo "cannot create the user $user"; exit 1; }
    uid=$(id -u "$user")
    gid=$(id -g "$user")
    home=$(mktemp -d /tmp/qavelund-e2e-home.XXXXXX)
    trap 'rm -rf "$home"' EXIT
    mkdir -m 0700 "$home/runtime" "$home/artifacts"
    chown -R "$uid:$gid" "$home"
    chmod 0755 "$home"
    # The user reads the program, the blobs and these scripts where they lie.
    for path in "$program" "$blobs" "$here/journeys.sh" "$QAVELUND_PLAY"; do
        setpriv --reuid="$uid" --regid="$gid" --clear-groups test -r "$path" ||
            { echo "$user cannot read $path"; exit 1; }
    done
    echo "== as $user"
    setpriv --reuid="$uid" --regid="$gid" --clear-groups \
        env -i PATH="$PATH" HOME="$home" USER="$user" LOGNAME="$user" LANG="${LANG:-C.UTF-8}" \
        XDG_RUNTIME_DIR="$home/runtime" QAVELUND_PLAY="$QAVELUND_PLAY" \
        ${SPEECHD_ADDRESS:+SPEECHD_ADDRESS="$SPEECHD_ADDRESS"} ${SPEECHD_CMD:+SPEECHD_CMD="$SPEECHD_CMD"} \
        ${QAVELUND_TITLE:+QAVELUND_TITLE="$QAVELUND_TITLE"} \
        "$here/session.sh" display "$program" "$blobs" "$home/artifacts"
    rc=$?
    mkdir -p "$artifacts"
    cp -r "$home/artifacts/." "$artifacts/"
    exit $rc
    ;;
*)
    echo "usage: $0 self|user|display PROGRAM BLOB_DIR ARTIFACTS" >&2
    exit 2
    ;;
esac
