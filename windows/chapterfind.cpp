// SPDX-License-Identifier: MIT
#include "chapterfind.h"

#include "richtext/control/richedit.h"

namespace {
constexpr qreal hitFromTop = 1.0 / 3;
} // namespace

ChapterFound findInChapter(const RichEdit &text, const QString &what, FindMode mode) {
    int start = 0;
    if (text.SelLength() != 0)
        start = text.SelStart() + text.SelLength();
    const int length = text.TextLength();
    ChapterFound result{text.FindText(what, start, length - start, mode)};
    // With 5 characters selected at 40, the first pass runs from 45 to the end. The second covers
    // the whole chapter instead of stopping at 45, so a match across that point, or the selected
    // one itself, can still be found.
    result.startedOver = result.found.start == -1 && start > 0;
    if (result.startedOver)
        result.found = text.FindText(what, 0, length, mode);
    // startedOver stays true only together with a match.
    if (result.found.start == -1)
        result.startedOver = false;
    return result;
}

void showFound(RichEdit &text, const FindResult &found) {
    text.SetSelStart(found.start);
    text.ScrollTo(found.start, hitFromTop);
    text.SetSelLength(found.length);
}

QString findStartedOver() {
    return QStringLiteral("عاد البحث إلى أول الفصل");
}
