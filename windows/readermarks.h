// SPDX-License-Identifier: MIT
#pragma once

#include "reader/marks.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <array>
#include <functional>

class ReaderStore;
class RichEdit;

// The reader's marks on the text view: its bookmarks and highlights made there, kept in the
// book's store as soon as they change (a crash loses none), and drawn over the chapter on show
// once they are anchored in its text (found again on its words, should a new edition have
// moved them).
class ReaderMarks {
public:
    // `say` tells the reader something quietly (a bookmark set or taken away).
    ReaderMarks(RichEdit *view, std::function<void(const QString &)> say);

    // The store the marks live in, from the reader's first showing; the chapter on show, if
    // any, is anchored and drawn.
    void take(ReaderStore *store, int chapterOnShow);
    // The palette's four colours the highlights are drawn in.
    void SetColours(const std::array<QRgb, 4> &colours);
    const std::array<QRgb, 4> &colours() const { return m_colours; }

    // A chapter came into the text view: its marks are anchored in its text and drawn.
    void chapterShown(int chapter);

    // Sets a bookmark at the line at the top of the view, or takes away the one there.
    void toggleBookmark();
    bool bookmarkAtTop() const;
    // Highlights the selection in the colour given (none: the one used last); nothing without
    // a selection.
    void highlightSelection(int colour = -1);
    // Highlights the selection with a note, written in the note editor.
    void highlightWithNote();
    // The highlight on show under a position of the text, its id; empty for none.
    QString highlightAt(int position) const;
    // The note editor on highlight `id`: its note and colour as the reader leaves them.
    void editNote(const QString &id);
    void remove(const QString &id);
    int lastColour() const;

    // Every mark of the book, as kept.
    const QList<Mark> &marks() const { return m_marks; }
    // The mark of that id, as kept; nullptr when there is none. Valid until the marks change.
    const Mark *mark(const QString &id) const;

private:
    int find(const QString &id) const;
    void keep();
    void draw();
    bool selectionOk() const;

    RichEdit *const m_view;
    std::function<void(const QString &)> m_say;
    ReaderStore *m_store = nullptr;
    QList<Mark> m_marks;
    std::array<QRgb, 4> m_colours{};
    int m_chapter = 0;   // the chapter on show, 0 for none
    QStringList m_drawn; // the ids of the highlights drawn, in the view's order
};
