#!/bin/bash
# The Debian package as a user meets it: built by cpack from the build tree, installed with
# dpkg into a fresh root whose package database is a copy of this machine's (so dpkg checks
# the package's dependencies against what is installed here), its desktop entry, AppStream
# file and icons checked, and the installed program started on the X display (DISPLAY): its
# menu must come up, and the menu's exit button must end it with exit code 0.
# Usage: run.sh BUILD-DIR
set -u
build=$1
for tool in cpack dpkg dpkg-deb desktop-file-validate appstreamcli file xdotool readelf; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/*.deb)
ok "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# The program's own libraries, the browser module's (carried inside it) and the engine's helper.
for need in libc6 libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin zlib1g; do
    [[ ", $depends," == *", $need "* || ", $depends," == *", $need,"* ]] || fail "Depends lacks $need"
done

# A fresh root; the admin directory knows this machine's installed packages (and no files of
# theirs), so dpkg refuses the package if a dependency is missing here.
root=$work/root
admin=$work/admin
mkdir -p "$root" "$admin/info" "$admin/updates"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
dpkg-query -W -f='${binary:Package}\n' | while read -r p; do touch "$admin/info/$p.list"; done
if PATH=$PATH:/usr/sbin:/sbin dpkg --admindir="$admin" --instdir="$root" --force-not-root \
    --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1; then
    ok "installed into a fresh root"
else
    cat "$work/dpkg.log"
    fail "dpkg -i"
    exit 1
fi

id=example.morvani.Qavelund
desktop=$root/usr/share/applications/$id.desktop
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
program=$root/usr/bin/qavelund
[ -x "$program" ] || fail "no program at /usr/bin/qavelund"
readelf -d "$program" | grep -Eq 'R(UN)?PATH' && fail "the installed program keeps a run path"
desktop-file-validate "$desktop" && ok "the desktop entry is valid" || fail "desktop-file-validate"
grep -qx "Exec=qavelund" "$desktop" || fail "the desktop entry does not start qavelund"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
appstreamcli validate --no-net "$metainfo" && ok "the AppStream file is valid" ||
    fail "appstreamcli validate"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file does not launch the desktop entry"
for licence in CC-BY-SA-4.0 OFL-1.1; do
    grep -q "<project_license>.*$licence" "$metainfo" || fail "the AppStream file omits $licence"
done
for dir in "$root"/usr/share/icons/hicolor/*/; do
    size=$(basename "$dir")
    icon=$dir/apps/$id.png
    file -b "$icon" | grep -q "^PNG image data, ${size/x/ x }, 8-bit/color RGBA" ||
        fail "icon $size: $(file -b "$icon")"
done
n=$(ls -d "$root"/usr/share/icons/hicolor/*/ | wc -l)
[ "$n" -ge 5 ] && ok "$n icon sizes" || fail "only $n icon sizes"

# The installed program, started as the desktop entry starts it.
now() { echo $(($(date +%s%N) / 1000000)); }
menu_shown() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Qavelund$' 2>/dev/null); do
        xdotool getwindowgeometry "$id" | grep -q 'Geometry: 640x480$' && return 0
    done
    return 1
}
wait_for() {
    local limit=$(($(now) + $1))
    shift
    while [ "$(now)" -lt "$limit" ]; do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}
ended() { ! kill -0 "$pid" 2>/dev/null; }

mkdir -m 700 "$work/runtime"
(cd / && PATH=$root/usr/bin:$PATH XDG_RUNTIME_DIR=$work/runtime exec qavelund) \
    >"$work/program.log" 2>&1 &
pid=$!
if wait_for 20000 menu_shown; then
    ok "the installed program shows its menu"
    sleep 0.5
    "${QAVELUND_PLAY:?the player, qavelund-play}" click mainf Label11 # the exit button
    if wait_for 15000 ended; then
        wait "$pid"
        code=$?
        pid=
        [ "$code" = 0 ] && ok "it ended with exit code 0" || fail "exit code $code"
    else
        fail "the program did not end after the exit button"
    fi
else
    fail "no menu within 20 s"
fi
[ "$failures" = 0 ] || cat "$work/program.log"

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
