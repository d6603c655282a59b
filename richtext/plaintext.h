// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// The characters of positions start … end of a document as text read out of it: paragraphs
// apart by line breaks, and in a table the cells of a row by tabs, its rows by line breaks.
// Every other character stands as it is.
QString plainText(const QTextDocument &document, int start, int end);

// A document's characters in the order they are read: as they stand, but for a mirrored table
// (a right-to-left one, its last column first in the document), whose rows read from the cell
// on the right; and where each stands in the document. Made of the document's own characters,
// one a position (toRawText or toPlainText), so its text is theirs, reordered.
class ReadingOrder {
public:
    ReadingOrder() = default;
    ReadingOrder(const QTextDocument &document, const QString &characters);

    const QString &text() const { return m_text; }
    // The document's position of the character at `index` of text(), and back; a value past
    // the end stays as it is.
    int position(int index) const;
    int index(int position) const;

private:
    QString m_text;
    QList<int> m_positions; // by index; empty where the order is the document's own
    QList<int> m_indices;   // by position
};
