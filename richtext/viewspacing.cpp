// SPDX-License-Identifier: MIT
#include "viewspacing.h"

#include <QFontMetricsF>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Set on a paragraph whose spacing is the view's: the book's line height and its kind.
constexpr int bookHeightProperty = QTextFormat::UserProperty + 28;
constexpr int bookHeightTypeProperty = QTextFormat::UserProperty + 29;
// On the document's first paragraph: the pitch the view asked for.
constexpr int pitchProperty = QTextFormat::UserProperty + 30;

// The natural line height of the paragraph's largest face, as a multiple of its type size.
qreal naturalHeight(const QTextBlock &block) {
    const QFont base = block.document()->defaultFont();
    QFont largest = block.charFormat().font().resolve(base);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QFont font = it.fragment().charFormat().font().resolve(base);
        if (font.pointSizeF() > largest.pointSizeF())
            largest = font;
    }
    largest.setPixelSize(100);
    return QFontMetricsF(largest).height() / 100;
}

} // namespace

void setViewSpacing(QTextDocument &document, std::optional<qreal> pitch) {
    if (viewSpacing(document) == pitch)
        return;
    const QSignalBlocker quiet(document);
    // Not a step to undo: the stack would grow with every change of spacing.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(bookHeightProperty)) {
            format.setProperty(bookHeightProperty, format.lineHeight());
            format.setProperty(bookHeightTypeProperty, format.lineHeightType());
        }
        if (pitch) {
            format.setLineHeight(100.0 * *pitch / naturalHeight(block),
                                 QTextBlockFormat::ProportionalHeight);
        } else {
            format.setLineHeight(format.doubleProperty(bookHeightProperty),
                                 format.intProperty(bookHeightTypeProperty));
            format.clearProperty(bookHeightProperty);
            format.clearProperty(bookHeightTypeProperty);
        }
        if (block == document.begin()) {
            if (pitch)
                format.setProperty(pitchProperty, *pitch);
            else
                format.clearProperty(pitchProperty);
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

std::optional<qreal> viewSpacing(const QTextDocument &document) {
    const QTextBlockFormat first = document.begin().blockFormat();
    if (!first.hasProperty(pitchProperty))
        return std::nullopt;
    return first.doubleProperty(pitchProperty);
}
