// SPDX-License-Identifier: MIT
#include "readermarks.h"

#include "markanchors.h"
#include "noteeditor.h"
#include "reader/readerstore.h"
#include "richtext/control/richedit.h"
#include "richtext/control/textlines.h"

namespace {

// The editor's answer; the text view's window has the keyboard again once it goes.
bool edited(NoteEditor &editor, QWidget *view) {
    // exec() runs its own event loop, so other handlers may change the marks before it returns:
    // callers must not rely on an index found earlier.
    const bool saved = editor.exec() == QDialog::Accepted;
    view->window()->activateWindow();
    view->setFocus();
    return saved;
}

// The bookmark on the line at the top, if there is one: its index in the marks.
int bookmarkOnLine(const QList<Mark> &marks, int chapter, const RichEdit &view) {
    const int top = view.TopPosition();
    const std::optional<TextLine> line = textlines::holding(*view.document(), top);
    const int start = line ? line->start() : top;
    const std::optional<TextLine> after = line ? textlines::next(*line) : std::nullopt;
    // The line covers the positions from start up to, but not including, end: a line from 120 with
    // the next at 185 holds 120 to 184. On the last line, end is one past the text's length, so a
    // bookmark at the very end still counts.
    const int end = after ? after->start() : view.TextLength() + 1;
    for (int i = 0; i < marks.size(); ++i) {
        const Mark &m = marks[i];
        if (m.kind == Mark::Bookmark && m.chapter == chapter && !m.orphaned &&
            m.position >= start && m.position < end)
            return i;
    }
    return -1;
}

} // namespace

ReaderMarks::ReaderMarks(RichEdit *view, std::function<void(const QString &)> say)
    : m_view(view), m_say(std::move(say)) {}

// The store must not be null, and it is used by later calls, so it has to outlive them or be
// replaced by another take(). It is set before chapterShown(), which anchors and saves only when
// there is a store.
void ReaderMarks::take(ReaderStore *store, int chapterOnShow) {
    m_store = store;
    m_marks = store->marks();
    chapterShown(chapterOnShow);
}

void ReaderMarks::SetColours(const std::array<QRgb, 4> &colours) {
    m_colours = colours;
    draw();
}

// A chapter's marks are found again in the text it has now; what moved is kept at once.
void ReaderMarks::chapterShown(int chapter) {
    // Set before draw(), which shows this chapter's marks alone; 0 stands for no chapter on show.
    m_chapter = chapter;
    // The store is written only when anchoring reports a change, so opening a chapter whose marks
    // still fit costs no save.
    if (m_store && chapter > 0 && anchorMarks(m_marks, chapter, m_view->Text()))
        keep();
    draw();
}

// A store that cannot be written keeps what it held; the reader is told, as the marks made
// since would be gone at the next run.
void ReaderMarks::keep() {
    if (!m_store)
        return;
    m_store->setMarks(m_marks);
    if (!m_store->save())
        m_say(QStringLiteral("تعذّر حفظ العلامات في ") + ReaderStore::fileOf(ownBookIdentity()));
}

// Rebuilds everything the view shows from m_marks, so each change to the marks must be followed by
// a call to it.
void ReaderMarks::draw() {
    QList<TextHighlight> highlights;
    QList<int> bookmarks;
    m_drawn.clear();
    for (const Mark &m : std::as_const(m_marks)) {
        if (m.chapter != m_chapter || m.orphaned || m_chapter == 0)
            continue;
        // Bookmarks go to the view separately and must stay out of m_drawn, whose entries match
        // the highlights one for one.
        if (m.kind == Mark::Bookmark) {
            bookmarks << m.position;
            continue;
        }
        highlights << TextHighlight{m.position, m.length,
                                    m_colours[qBound(0, m.colour, markColours - 1)], m.note};
        // Appended in step with the highlight, so the index the view gives for a highlight finds
        // its id in highlightAt().
        m_drawn << m.id;
    }
    m_view->SetHighlights(highlights);
    m_view->SetBookmarks(bookmarks);
}

// The pointer leads into m_marks and holds only until the list is next changed; null when the id
// is unknown.
const Mark *ReaderMarks::mark(const QString &id) const {
    const int i = find(id);
    return i < 0 ? nullptr : &m_marks[i];
}

int ReaderMarks::find(const QString &id) const {
    for (int i = 0; i < m_marks.size(); ++i)
        if (m_marks[i].id == id)
            return i;
    return -1;
}

bool ReaderMarks::bookmarkAtTop() const {
    return m_chapter > 0 && bookmarkOnLine(m_marks, m_chapter, *m_view) >= 0;
}

// A bookmark anywhere on the top line counts as the one there, so the command removes it even if
// its position differs from the view's top position. If the line holds several, the first in the
// list goes.
void ReaderMarks::toggleBookmark() {
    if (m_chapter == 0 || !m_store)
        return;
    const int there = bookmarkOnLine(m_marks, m_chapter, *m_view);
    if (there >= 0) {
        m_marks.removeAt(there);
        m_say(QStringLiteral("أُزيلت العلامة"));
    } else {
        m_marks << bookmarkOf(m_view->Text(), m_chapter, m_view->TopPosition());
        m_say(QStringLiteral("أُضيفت علامة"));
    }
    keep();
    draw();
}

// Without a chapter or a store it refuses silently; without a selection it tells the reader what
// to do.
bool ReaderMarks::selectionOk() const {
    if (m_chapter == 0 || !m_store)
        return false;
    if (m_view->SelLength() == 0) {
        m_say(QStringLiteral("حدّد نصًا لتظليله"));
        return false;
    }
    return true;
}

int ReaderMarks::lastColour() const {
    return m_store ? qBound(0, m_store->lastMarkColour(), markColours - 1) : 0;
}

void ReaderMarks::highlightSelection(int colour) {
    if (!selectionOk())
        return;
    // A negative colour asks for the one used last.
    if (colour < 0)
        colour = lastColour();
    m_marks << highlightOf(m_view->Text(), m_chapter, m_view->SelStart(), m_view->SelLength(),
                           colour);
    m_store->setLastMarkColour(colour);
    keep();
    draw();
}

void ReaderMarks::highlightWithNote() {
    if (!selectionOk())
        return;
    // Taken before the editor opens, so a selection changed meanwhile does not move the highlight.
    const int start = m_view->SelStart();
    const int length = m_view->SelLength();
    NoteEditor editor(m_view, m_view->Text().mid(start, length), {}, lastColour(), m_colours);
    // Cancelling adds no mark and leaves the last colour as it was.
    if (!edited(editor, m_view))
        return;
    m_marks << highlightOf(m_view->Text(), m_chapter, start, length, editor.colour(),
                           editor.note());
    m_store->setLastMarkColour(editor.colour());
    keep();
    draw();
}

QString ReaderMarks::highlightAt(int position) const {
    // A negative position means no place in the text and gives an empty id, as does a place
    // without a highlight.
    const int i = position < 0 ? -1 : m_view->HighlightAt(position);
    return i >= 0 && i < m_drawn.size() ? m_drawn[i] : QString();
}

void ReaderMarks::editNote(const QString &id) {
    const int i = find(id);
    if (i < 0)
        return;
    NoteEditor editor(m_view, m_marks[i].exact, m_marks[i].note, m_marks[i].colour, m_colours);
    if (!edited(editor, m_view))
        return;
    // Found again: other handlers ran while the editor was up.
    const int j = find(id);
    // The mark may have been removed meanwhile, and then the answer is dropped. If only an earlier
    // mark went, index 5 is now 4, and the old index would change the wrong mark.
    if (j < 0)
        return;
    m_marks[j].note = editor.note();
    m_marks[j].colour = editor.colour();
    m_store->setLastMarkColour(editor.colour());
    keep();
    draw();
}

// An unknown id changes nothing and writes nothing.
void ReaderMarks::remove(const QString &id) {
    const int i = find(id);
    if (i < 0)
        return;
    m_marks.removeAt(i);
    keep();
    draw();
}
