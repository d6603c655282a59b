# SPDX-License-Identifier: MIT
"""The real program as a screen reader sees it, through AT-SPI: each window's role and name,
each hot-spot a focusable button (the menu's hidden link never shown), the focus following a
window change and coming back, a message box announced as an alert, the search's count,
rows and sentence strip saying their text, and an information page read as a named document
of headings, paragraphs and links.

Usage (on an X display, under a session bus of its own): atspi.py PROGRAM. Exits 77 when AT-SPI
cannot be had here."""

import os
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TITLE = "Qavelund"

try:
    import gi

    gi.require_version("Atspi", "2.0")
    import pyatspi
except (ImportError, ValueError) as e:
    print(f"skipped: AT-SPI for Python is not here ({e})")
    sys.exit(SKIP)

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def wait_for(fn, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = fn()
        except Exception:  # an object gone while being read: look again
            found = None
        if found:
            return found
        time.sleep(0.1)
    check(False, what)
    return None


def children(acc):
    try:
        acc.clearCache()
    except Exception:
        pass
    return [c for c in acc if c is not None]


def descendants(acc):
    for child in children(acc):
        yield child
        yield from descendants(child)


def the_program():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name.lower() == "qavelund":
            return app
    return None


def window(app, purpose):
    name = f"{TITLE} — {purpose}"
    for w in children(app):
        if w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


# A list's current row reports itself focused even while the list has no focus: rows are left out.
ROWS = (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL)


def focused_in(acc):
    for d in descendants(acc):
        if d.getState().contains(pyatspi.STATE_FOCUSED) and d.getRole() not in ROWS:
            return d
    return None


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def main(program):
    runtime = tempfile.TemporaryDirectory()
    config = tempfile.TemporaryDirectory()  # the place the reader keeps goes here, not the user's
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=runtime.name,
               XDG_CONFIG_HOME=config.name)
    proc = subprocess.Popen([program], env=env)
    try:
        app = wait_for(the_program, 20, "the program is seen by AT-SPI")
        if app is None:
            print("skipped: the program never reached the accessibility bus")
            return SKIP

        splash = wait_for(lambda: window(app, "البداية"), 10, "the splash, named")
        if splash:
            check(splash.getRole() == pyatspi.ROLE_FRAME, "the splash is a frame")

        menu = wait_for(lambda: window(app, "القائمة الرئيسية"), 15, "the menu, named")
        if not menu:
            return 1
        check(menu.getRole() == pyatspi.ROLE_DIALOG, "the menu, shown modally, is a dialog")
        buttons = {d.name: d for d in descendants(menu) if d.getRole() == pyatspi.ROLE_PUSH_BUTTON}
        for name in ["فهرس الكتاب", "البحث في الكتاب", "عن الكتاب", "عن المؤلف", "عن الناشر",
                     "إغلاق", "تصغير", "خروج"]:
            b = buttons.get(name)
            check(b is not None and b.getState().contains(pyatspi.STATE_FOCUSABLE)
                  and b.getState().contains(pyatspi.STATE_SHOWING),
                  f"the menu's {name} is a focusable button on show")
        for name in ["موقع Morvani", "طباعة الكتاب"]:
            b = buttons.get(name)
            check(b is None or not b.getState().contains(pyatspi.STATE_SHOWING),
                  f"the menu's hidden {name} is not on show")
        first = wait_for(lambda: focused_in(menu), 5, "a control of the menu has the focus")
        check(first is not None and first.name == "فهرس الكتاب", "the focus starts on the contents")

        key("Return")
        reader = wait_for(lambda: window(app, "قراءة الكتاب"), 10, "Enter opens the reader")
        if not reader:
            return 1
        check(reader.getRole() == pyatspi.ROLE_DIALOG, "the reader, shown modally, is a dialog")
        inside = wait_for(lambda: focused_in(reader), 5, "the focus moves into the reader")
        check(inside is not None and inside.name == "نص الفصل",
              f"the chapter text has the focus ({inside.name if inside else None})")
        check(focused_in(menu) is None, "the menu has lost the focus")
        reader_buttons = [d for d in descendants(reader) if d.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        on_show = [b for b in reader_buttons if b.getState().contains(pyatspi.STATE_SHOWING)]
        check(sorted(b.name for b in on_show)
              == sorted(["إغلاق", "تصغير", "رجوع", "بحث", "طباعة", "قراءة بصوت مسموع"])
              and all(b.getState().contains(pyatspi.STATE_FOCUSABLE) for b in on_show),
              "the reader's hot-spots are focusable buttons")
        # The hit walk's arrows are offered only while a search holds hits.
        check(not any(b.name in ("النتيجة السابقة", "النتيجة التالية") for b in on_show),
              "the hit walk's arrows are not on show before a search")

        key("Return")  # the find, with nothing to find
        alert = wait_for(lambda: next((w for w in children(app)
                                       if w.getRole() == pyatspi.ROLE_ALERT
                                       and w.getState().contains(pyatspi.STATE_SHOWING)), None),
                         10, "the no-results box is announced as an alert")
        if alert:
            check(alert.name == TITLE, "the alert carries the program's title")
            texts = [d.name for d in descendants(alert)]
            check("ليس هناك نتائج للبحث" in texts, "the alert says there are no results")
            check("موافق" in texts, "its button says موافق")
            key("Return")
            wait_for(lambda: not alert.getState().contains(pyatspi.STATE_SHOWING) or None, 5,
                     "the alert goes")

        key("Escape")
        wait_for(lambda: window(app, "قراءة الكتاب") is None or None, 10, "Escape closes the reader")
        back = wait_for(lambda: focused_in(menu), 5, "the focus comes back to the menu")
        check(back is not None and back.name == "فهرس الكتاب", "back on the contents button")

        # The search: its count, each row and the sentence strip say their text.
        key("Down")
        key("Return")
        search = wait_for(lambda: window(app, "البحث في الكتاب"), 10, "the menu opens the search")
        if not search:
            return 1
        wait_for(lambda: (focused_in(search) or search).name == "نص البحث في الكتاب" or None, 5,
                 "the find box has the focus")
        subprocess.run(["xdotool", "type", "--delay", "60", "المطر"], check=True)
        key("Return")

        def named(prefix):
            return next((d for d in descendants(search) if d.name.startswith(prefix)), None)

        count = wait_for(lambda: named("عدد النتائج: "), 15, "the count says its figure")
        check(count is not None and "في" in count.name and any(c.isdigit() for c in count.name),
              f"the count names the hits and chapters ({count.name if count else None})")
        rows = [d for d in descendants(search) if d.getRole() in ROWS]
        check(len(rows) > 1, "the rows are there")
        # A row's own text begins with the find text; what it says is the title and the sentence.
        check(all(": " in r.name and "المطر" in r.name.split(": ", 1)[1]
                  and not r.name.startswith("المطر ") for r in rows),
              f"each row says its title and its sentence ({rows[0].name if rows else None})")
        key("Tab")
        key("Down")
        context = wait_for(lambda: named("سياق النتيجة: "), 10, "the strip says the sentence")
        chosen = [r for r in rows if r.getState().contains(pyatspi.STATE_SELECTED)]
        check(context is not None and len(chosen) == 1 and context.name.split(": ", 1)[1]
              .strip("…") in chosen[0].name, f"the strip says the selected row's sentence "
              f"({context.name if context else None})")

        # An information page: the engine's document, named by the page's title, holding its
        # headings, paragraphs and links.
        key("Escape")
        wait_for(lambda: window(app, "البحث في الكتاب") is None or None, 10,
                 "Escape closes the search")
        wait_for(lambda: (focused_in(menu) or menu).name == "البحث في الكتاب" or None, 5,
                 "the focus comes back to the search button")
        key("Down")
        key("Return")
        info = wait_for(lambda: window(app, "صفحة المعلومات"), 15, "the menu opens a page")
        if not info:
            return 1

        def page():
            return next((d for d in descendants(info)
                         if d.getRole() == pyatspi.ROLE_DOCUMENT_WEB and d.name), None)

        document = wait_for(page, 30, "the page is a named web document")
        if document:
            check(document.name == "عن الكتاب", f"the document is named by its title "
                  f"({document.name})")

            def parts():
                found = list(descendants(document))
                roles = {d.getRole() for d in found}
                return found if {pyatspi.ROLE_HEADING, pyatspi.ROLE_PARAGRAPH,
                                 pyatspi.ROLE_LINK} <= roles else None

            found = wait_for(parts, 15, "the page holds headings, paragraphs and links") or []
            headings = [d for d in found if d.getRole() == pyatspi.ROLE_HEADING]
            check(any(h.name or h.queryText().getText(0, -1) for h in headings),
                  "a heading says its text")
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
