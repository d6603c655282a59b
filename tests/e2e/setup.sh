#!/bin/bash
# SPDX-License-Identifier: MIT
# scripts/qavelund run by an ordinary user on a machine without sudo, with packages missing:
# it names them and the one command root must run, installs nothing and exits with 1. The
# packages "missing" are told by a stand-in for dpkg-query; the PATH holds only the few tools
# the check uses, so no sudo is found whatever the machine has. Run as root, the script runs
# as nobody. Usage: setup.sh SCRIPT
set -u
script=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
chmod 755 "$bin"
for tool in dirname id grep; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# The user runs a copy: the clone may lie where only root can read (/root).
cp "$script" "$bin/qavelund"
chmod 755 "$bin/qavelund"
cat >"$bin/dpkg-query" <<'STUB'
#!/bin/sh
for package; do :; done
case "$package" in
xdotool | unrtf) exit 1 ;;
*) echo "install ok installed" ;;
esac
STUB
chmod 755 "$bin/dpkg-query"

as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${as_user[@]}" env -i PATH="$bin" HOME=/nonexistent /bin/sh "$bin/qavelund" deps >"$bin/out" 2>"$bin/err"
code=$?
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ "$code" = 1 ] || fail "exit code $code, expected 1"
[ -s "$bin/out" ] && fail "it went on to install: $(cat "$bin/out")"
grep -q "missing: xdotool unrtf$" "$bin/err" || fail "the missing packages are not named"
grep -qx "  apt-get update && apt-get install -y --no-install-recommends xdotool unrtf" "$bin/err" ||
    fail "the command for root is not given"
cat "$bin/err"
[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
