// SPDX-License-Identifier: MIT
#include "footnotes.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Walks the paragraphs and joins those that hold at least one fragment tagged with the number. An
// untagged fragment reads as 0, so `note` must be at least 1, or ordinary text would match.
QString footnoteText(const QTextDocument &document, int note) {
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString paragraph;
        bool inNote = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().intProperty(FootnoteTextProperty) == note) {
                paragraph += it.fragment().text();
                inNote = true;
            }
        }
        if (inNote)
            paragraphs.append(paragraph);
    }
    return paragraphs.join(u'\n');
}

int footnoteOf(const QTextBlock &block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (const int note = it.fragment().charFormat().intProperty(FootnoteTextProperty))
            return note;
    }
    return 0;
}

// The notes stand last, so they are looked for from the end: a document without them is
// answered at its last paragraph.
int runningTextEnd(const QTextDocument &document) {
    QTextBlock notes;
    for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous()) {
        // Going backwards, each hit replaces the last, so `notes` ends as the topmost note
        // paragraph.
        if (footnoteOf(block) > 0) {
            // An empty paragraph has length 1, its separator alone; it is passed over, while one
            // with text ends the search.
            notes = block;
        } else if (block.length() > 1) {
            break;
        } else if (notes.isValid() &&
                   block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
            return block.position();
        }
    }
    // Without notes this is the position of the final paragraph separator.
    return notes.isValid() ? notes.position() : document.characterCount() - 1;
}

int footnoteAt(const QTextDocument &document, int position) {
    // Inside a paragraph a cursor's charFormat() is that of the character before it, so position 5
    // is tried as 6 (character 5), then 5 (character 4).
    for (const int at : {position + 1, position}) { // the character after the position, then before
        if (at < 1 || at >= document.characterCount())
            continue;
        QTextCursor cursor(const_cast<QTextDocument *>(&document));
        cursor.setPosition(at);
        if (const int note = cursor.charFormat().intProperty(FootnoteMarkProperty))
            return note;
    }
    return 0;
}
