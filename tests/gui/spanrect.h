// SPDX-License-Identifier: MIT
#pragma once

#include "richtext/control/richedit.h"

#include <QRect>
#include <QTextCursor>

namespace gui {

// The rectangle, in the viewport, that the characters start … start + length of one line are
// drawn in, shrunk by `inset` pixels on every side (to keep a count of its pixels off the
// edges the neighbouring letters share).
inline QRect spanRect(const RichEdit &edit, int start, int length, int inset = 0) {
    QTextCursor at(edit.document());
    at.setPosition(start);
    const QRect from = edit.cursorRect(at);
    at.setPosition(start + length);
    const QRect to = edit.cursorRect(at);
    return QRect(QPoint(qMin(from.left(), to.left()) + inset, from.top() + inset),
                 QPoint(qMax(from.right(), to.right()) - inset, from.bottom() - inset));
}

} // namespace gui
