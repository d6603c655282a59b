#!/bin/bash
# SPDX-License-Identifier: MIT
# Runs the journeys as the ordinary user qavelund-e2e, made here when missing, on a desktop of
# that user's own (desktop.sh, under openbox) with a home of its own: the browser engine's
# sandbox and the scratch directory behave differently for root and for an ordinary user, so
# CI, which runs as root, takes both. The user runs copies of the program, the blobs, these
# scripts and the player, made in that home, since the build tree may lie where only root can
# read (a clone in /root). Switching users needs root; without it the run is skipped (exit
# code 77). Usage: session.sh PROGRAM BLOB_DIR ARTIFACTS; the player is QAVELUND_PLAY.
set -u
program=$1
blobs=$2
artifacts=$3
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" = 0 ] || { echo "SKIPPED: the ordinary-user run needs root to switch to its user"; exit 77; }
user=qavelund-e2e
# Another suite may make the same user at the same moment: the user there is enough.
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user" ||
    id "$user" >/dev/null 2>&1 || { echo "cannot create the user $user"; exit 1; }
uid=$(id -u "$user")
gid=$(id -g "$user")
home=$(mktemp -d /tmp/qavelund-e2e-home.XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/artifacts" "$home/e2e"
cp "$program" "$home/qavelund"
cp -r "$blobs" "$home/blobs"
cp "$QAVELUND_PLAY" "$home/qavelund-play"
cp "$here/desktop.sh" "$here/journeys.sh" "$here/lib.sh" "$home/e2e/"
chown -R "$uid:$gid" "$home"
chmod 0755 "$home"
echo "== as $user"
# Started from the user's home: the build tree it was called from may be closed to the user.
cd "$home" || exit 1
setpriv --reuid="$uid" --regid="$gid" --clear-groups \
    env -i PATH="$PATH" HOME="$home" USER="$user" LOGNAME="$user" LANG="${LANG:-C.UTF-8}" \
    QAVELUND_PLAY="$home/qavelund-play" \
    ${SPEECHD_ADDRESS:+SPEECHD_ADDRESS="$SPEECHD_ADDRESS"} ${SPEECHD_CMD:+SPEECHD_CMD="$SPEECHD_CMD"} \
    ${QAVELUND_TITLE:+QAVELUND_TITLE="$QAVELUND_TITLE"} ${PRINTER:+PRINTER="$PRINTER"} \
    "$home/e2e/desktop.sh" --wm "$home/e2e/journeys.sh" "$home/qavelund" "$home/blobs" \
    "$home/artifacts"
rc=$?
mkdir -p "$artifacts"
cp -r "$home/artifacts/." "$artifacts/"
exit $rc
