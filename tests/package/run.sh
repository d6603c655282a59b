#!/bin/bash
# SPDX-License-Identifier: MIT
# The Debian package as a user meets it: built by cpack from the build tree and checked by
# lintian, installed with dpkg into a fresh root whose package database is a copy of this
# machine's (so dpkg checks the package's dependencies against what is installed here), its
# desktop entry, AppStream file, icons and manual page checked, the installed program's command
# line tried without a display, its version matched against the project's, and the program
# started on the X display (DISPLAY): its menu must come up, and the menu's exit button must
# end it with exit code 0. The installed qavelund-make makes a book, and the book's own Debian
# package (--deb), which is checked, installed, started and purged as well. Last, every source file must carry its licence line, and every signal
# of the program must reach its handler through connectGuarded.
# Usage: run.sh BUILD-DIR
set -u
build=$1
for tool in cpack dpkg dpkg-deb desktop-file-validate appstreamcli file xdotool xprop readelf lintian man; do
    command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done

work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config # the reader's place kept, away from the user's own
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/out/*.deb)
ok "built $(basename "$deb")"

# lintian as Debian's archive runs it; the package must leave it with nothing to say beyond
# information. It refuses nothing as root, but says it would rather not run so.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>"$work/lintian.err"
code=$?
if [ "$code" = 0 ] && ! grep -Eq '^[EW]: ' "$work/lintian.log"; then
    ok "lintian: no error, no warning"
else
    cat "$work/lintian.log" "$work/lintian.err"
    fail "lintian (exit code $code)"
fi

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
for licence in MIT CC-BY-SA-4.0 OFL-1.1; do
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

# The manual page renders without a warning and names every option the help names.
page=$root/usr/share/man/man1/qavelund.1.gz
if LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/man.txt" 2>"$work/man.err" &&
    [ ! -s "$work/man.err" ] && grep -q '^NAME' "$work/man.txt"; then
    ok "man -l renders the manual page"
else
    cat "$work/man.err"
    fail "man -l $page"
fi

# The command line, answered without any display: each case gives the arguments, the locale,
# the exit code, the stream the program writes to (the other must stay empty), how many lines
# it writes and a line it must write.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE "$@"; }
while IFS='|' read -r args locale code stream lines line; do
    nodisplay LC_ALL="$locale" "$program" $args >"$work/1" 2>"$work/2"
    got=$?
    [ "$stream" = 1 ] && other=2 || other=1
    if [ "$got" != "$code" ]; then
        fail "qavelund $args ($locale): exit code $got, expected $code"
    elif [ -s "$work/$other" ]; then
        fail "qavelund $args ($locale) wrote to the wrong stream: $(cat "$work/$other")"
    elif [ -n "$lines" ] && [ "$(wc -l <"$work/$stream")" != "$lines" ]; then
        fail "qavelund $args ($locale): not $lines lines: $(cat "$work/$stream")"
    elif ! grep -qxF -- "$line" "$work/$stream"; then
        fail "qavelund $args ($locale): no line '$line' in: $(cat "$work/$stream")"
    else
        ok "qavelund $args ($locale): exit code $code"
    fi
done <<'CASES'
--help|C.UTF-8|0|1||Options:
-h|en_GB.UTF-8|0|1||Usage: qavelund [OPTION]
--help|ar_EG.UTF-8|0|1||الخيارات:
--no-such|C.UTF-8|2|2|2|qavelund: unknown option '--no-such'
-x|C.UTF-8|2|2|2|Try 'qavelund --help' for more information.
--no-such|ar_SA.UTF-8|2|2|2|qavelund: خيار غير معروف '--no-such'
book.txt|C.UTF-8|2|2|2|qavelund: unexpected argument 'book.txt'
--version=2|C.UTF-8|2|2|2|Try 'qavelund --help' for more information.
CASES
nodisplay LC_ALL=C.UTF-8 "$program" --help | grep -Eo -- '--[a-z-]+' | sort -u >"$work/options"
[ -s "$work/options" ] || fail "the help names no option"
while read -r option; do
    grep -qF -- "$option" "$work/man.txt" || fail "the manual page omits $option"
done <"$work/options"

# One version: the project's, as the program, the package, the AppStream release, the
# changelog and the manual page give it.
project=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
date=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo")
versions="program: $(nodisplay "$program" --version)
package: $(dpkg-deb -f "$deb" Version)
AppStream: $(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
changelog: $(zcat "$root/usr/share/doc/qavelund/changelog.gz" | sed -n '1s/^qavelund (\(.*\)).*/\1/p')
manual page: $(zcat "$page" | sed -n 's/^\.TH QAVELUND 1 "\([^"]*\)" "qavelund \([^"]*\)".*/\2 of \1/p')"
expected="program: qavelund $project
package: $project
AppStream: $project
changelog: $project
manual page: $project of $date"
if [ -n "$project" ] && [ -n "$date" ] && [ "$versions" = "$expected" ]; then
    ok "version $project of $date everywhere"
else
    fail "the versions differ from the project's ($project):"
    echo "$versions"
fi

# The licences: the DEP-5 copyright file names each with its files and its text.
copyright=$root/usr/share/doc/qavelund/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
for licence in MIT CC-BY-SA-4.0 OFL-1.1 bitstream-vera; do
    [ "$(grep -c "^License: $licence\$" "$copyright")" = 2 ] ||
        fail "the copyright file lacks a stanza or the text of $licence"
done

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
    # The desktop finds the window's entry by its class, which Qt takes from the program's name.
    wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
    window=$(xdotool search --onlyvisible --name '^Qavelund$' | head -n 1)
    class=$(xprop -id "$window" WM_CLASS)
    [ -n "$wanted" ] && [[ $class == *", \"$wanted\"" ]] &&
        ok "the window's class is the desktop entry's StartupWMClass" ||
        fail "the window's $class, the desktop entry's StartupWMClass '$wanted'"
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

# The installed qavelund-make makes the fixture book from the installed program; the program
# it writes reads its book and stops only at the missing display.
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
made=$work/made-book
if PATH=$root/usr/bin:$PATH XDG_RUNTIME_DIR=$work/runtime \
    "$root/usr/bin/qavelund-make" "$source_dir/tests/fixtures/makebook" -o "$made" \
    >"$work/make.log" 2>&1 && [ -x "$made" ]; then
    ok "the installed qavelund-make made the fixture book"
    nodisplay XDG_RUNTIME_DIR=$work/runtime "$made" 2>"$work/made.err"
    grep -q 'no display' "$work/made.err" && ok "the made program reads its book" ||
        fail "the made program: $(cat "$work/made.err")"
else
    cat "$work/make.log"
    fail "qavelund-make"
fi

# The book's own Debian package, made by the installed qavelund-make (--deb) from the installed
# program: lintian as for the program's package, installed into the fresh root beside it (its
# dependencies checked against this machine's), started (--version names the book), found as a
# desktop entry, and purged leaving nothing behind. On CI, as root, it is also installed for real
# with apt and purged again.
book_dir=$work/book-for-deb
cp -r "$source_dir/tests/fixtures/makebook" "$book_dir"
printf 'licence = CC-BY-SA-4.0\nmaintainer = Salma <salma@example.org>\nversion = 1.2\n' >>"$book_dir/book.ini"
book_deb=$work/book.deb
book=dftr-alsahl
book_id=$id.book_dftr_alsahl
if PATH=$root/usr/bin:$PATH XDG_RUNTIME_DIR=$work/runtime \
    "$root/usr/bin/qavelund-make" "$book_dir" --deb -o "$book_deb" >"$work/makedeb.log" 2>&1; then
    ok "the installed qavelund-make made the book's package"
    lintian --fail-on error,warning "$book_deb" >"$work/lintian-book.log" 2>"$work/lintian-book.err"
    code=$?
    if [ "$code" = 0 ] && ! grep -Eq '^[EW]: ' "$work/lintian-book.log"; then
        ok "lintian on the book's package: no error, no warning"
    else
        cat "$work/lintian-book.log" "$work/lintian-book.err"
        fail "lintian on the book's package (exit code $code)"
    fi
    # The dependencies are the program's, as the build worked them out and carried them.
    [ "$(dpkg-deb -f "$book_deb" Package Version Depends)" = "Package: $book
Version: 1.2
$(grep '^Depends: ' "$root/usr/share/qavelund/book-package")" ] ||
        fail "the book's package: $(dpkg-deb -f "$book_deb" Package Version Depends)"
    book_depends=$(dpkg-deb -f "$book_deb" Depends)
    for need in libc6 libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin zlib1g; do
        [[ ", $book_depends," == *", $need "* || ", $book_depends," == *", $need,"* ]] ||
            fail "the book's Depends lacks $need"
    done
    dpkg-deb -c "$book_deb" | grep -q " ./usr/bin/$book\$" || fail "the book's package holds no /usr/bin/$book"
    find "$root" | sort >"$work/root-before"
    if PATH=$PATH:/usr/sbin:/sbin dpkg --admindir="$admin" --instdir="$root" --force-not-root \
        --force-script-chrootless -i "$book_deb" >"$work/dpkg-book.log" 2>&1; then
        ok "the book's package installed into the fresh root"
        version=$(nodisplay LC_ALL=C.UTF-8 "$root/usr/bin/$book" --version 2>&1)
        [ "$version" = "دفتر الساحل — سلمى الرملي, made with Qavelund $project" ] &&
            ok "the installed book says its title" || fail "the installed book's --version: $version"
        entry=$root/usr/share/applications/$book_id.desktop
        if desktop-file-validate "$entry" && grep -qx "Exec=$book" "$entry" &&
            grep -qx "Name=دفتر الساحل" "$entry" && grep -qx "Icon=$book_id" "$entry" &&
            [ -f "$root/usr/share/icons/hicolor/48x48/apps/$book_id.png" ]; then
            ok "the book is a desktop entry with its icon"
        else
            fail "the book's desktop entry: $(cat "$entry")"
        fi
        appstreamcli validate --no-net "$root/usr/share/metainfo/$book_id.metainfo.xml" >/dev/null &&
            ok "the book's AppStream file is valid" || fail "the book's AppStream file"
        PATH=$PATH:/usr/sbin:/sbin dpkg --admindir="$admin" --instdir="$root" --force-not-root \
            --force-script-chrootless --purge "$book" >>"$work/dpkg-book.log" 2>&1 ||
            fail "dpkg --purge $book: $(cat "$work/dpkg-book.log")"
        find "$root" | sort >"$work/root-after"
        if cmp -s "$work/root-before" "$work/root-after"; then
            ok "the book purged, nothing left behind"
        else
            fail "the purge left: $(diff "$work/root-before" "$work/root-after")"
        fi
    else
        cat "$work/dpkg-book.log"
        fail "dpkg -i the book's package"
    fi
    if [ -n "${CI:-}" ] && [ "$(id -u)" = 0 ]; then
        if apt-get install -y -q -o DPkg::Lock::Timeout=120 "$book_deb" >"$work/apt.log" 2>&1 &&
            [ -x "/usr/bin/$book" ] && [ -f "/usr/share/applications/$book_id.desktop" ] &&
            [ "$(nodisplay LC_ALL=C.UTF-8 "$book" --version 2>&1)" = "دفتر الساحل — سلمى الرملي, made with Qavelund $project" ]; then
            ok "apt installed the book and it says its title"
        else
            cat "$work/apt.log"
            fail "apt install ./book.deb"
        fi
        apt-get purge -y -q -o DPkg::Lock::Timeout=120 "$book" >>"$work/apt.log" 2>&1
        if dpkg-query -W "$book" >/dev/null 2>&1 || [ -e "/usr/bin/$book" ] ||
            [ -e "/usr/share/doc/$book" ] || [ -e "/usr/share/applications/$book_id.desktop" ] ||
            ls /usr/share/icons/hicolor/*/apps/"$book_id.png" >/dev/null 2>&1; then
            fail "apt purge left the book behind"
        else
            ok "apt purged the book, nothing left behind"
        fi
    fi
else
    cat "$work/makedeb.log"
    fail "qavelund-make --deb"
fi

"$(dirname "$0")/../../scripts/spdx" check && ok "every source file carries its licence line" ||
    fail "source files without the licence line"
"$(dirname "$0")/../../scripts/connections" check && ok "every signal reaches its handler guarded" ||
    fail "connections that go round connectGuarded"

[ "$failures" = 0 ] && echo "all well" || echo "$failures failures"
exit $((failures > 0))
