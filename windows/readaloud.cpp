// SPDX-License-Identifier: MIT
#include "readaloud.h"

#include "platform/guard.h"
#include "platform/messages.h"
#include "richtext/control/richedit.h"
#include "richtext/plaintext.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace {

// Tells the mark apart from the view's other extra selections, which it leaves alone.
constexpr int markProperty = QTextFormat::UserProperty + 26;

} // namespace

ReadAloud::ReadAloud(RichEdit *view) : QObject(view), m_view(view), m_speech(this) {
    m_view->installEventFilter(this);
    m_view->window()->installEventFilter(this);
    connectGuarded(m_view, &QTextEdit::textChanged, this, [this] { stop(); });
    connectGuarded(&m_speech, &Speech::opened, this, [this](const QString &why) { opened(why); });
    connectGuarded(&m_speech, &Speech::lost, this, [this](const QString &why) { lost(why); });
    connectGuarded(&m_speech, &Speech::began, this, [this] { emit spoken(); });
    connectGuarded(&m_speech, &Speech::finished, this, [this] { sentenceFinished(); });
}

void ReadAloud::toggle() {
    if (reading()) {
        stop();
        return;
    }
    m_sentences = sentencesToRead();
    if (m_speech.isOpen()) {
        sayNext();
        return;
    }
    m_asked = true;
    m_speech.open();
}

// The voice's search has ended; without a voice, a command waiting for it gets the reason.
void ReadAloud::opened(const QString &why) {
    if (!m_asked)
        return;
    m_asked = false;
    if (!why.isEmpty()) {
        stop();
        showMessage(why);
        return;
    }
    sayNext();
}

// The service went away for good, or spoke without an Arabic voice: the reading ends, and the
// reader is told why; the next command looks for the service again.
void ReadAloud::lost(const QString &why) {
    stop();
    showMessage(why);
}

void ReadAloud::stop() {
    m_asked = false;
    m_speech.stop();
    m_sentences.clear();
    m_paused = false;
    mark(nullptr);
}

// The selection alone when there is one; else from the sentence the caret stands in (or the
// next one, between two) to the end of the text. The text is read in reading order, a
// right-to-left table's rows from their right; each sentence stands within one paragraph or
// cell, so its positions in the document follow each other too.
QList<TextSpan> ReadAloud::sentencesToRead() const {
    const ReadingOrder order(*m_view->document(), m_view->document()->toPlainText());
    const QString &text = order.text();
    const auto inDocument = [&order](QList<TextSpan> sentences) {
        for (TextSpan &sentence : sentences)
            sentence.start = order.position(sentence.start);
        return sentences;
    };
    if (m_view->SelLength() != 0) {
        const int start = order.index(m_view->SelStart());
        return inDocument(splitSentences(text, start, start + m_view->SelLength()));
    }
    const int caret = order.index(m_view->SelStart());
    // (a search from -1 would start at the text's end)
    const int paragraph = caret > 0 ? int(text.lastIndexOf(u'\n', caret - 1)) + 1 : 0;
    QList<TextSpan> sentences = splitSentences(text, paragraph, int(text.size()));
    while (!sentences.isEmpty() && sentences.first().end() < caret)
        sentences.removeFirst();
    return inDocument(sentences);
}

void ReadAloud::sayNext() {
    if (m_sentences.isEmpty()) {
        stop();
        return;
    }
    const TextSpan sentence = m_sentences.first();
    mark(&sentence);
    keepInSight(sentence);
    const QString text = m_view->document()->toPlainText().mid(sentence.start, sentence.length);
    m_speech.say(text);
    emit sentenceSaid(sentence.start, text);
}

void ReadAloud::sentenceFinished() {
    if (!reading())
        return;
    m_sentences.removeFirst();
    sayNext();
}

void ReadAloud::togglePause() {
    m_paused = !m_paused;
    if (m_paused) {
        m_speech.pause();
        return;
    }
    m_speech.resume();
}

// Space in the view pauses and goes on while reading. The window's showing looks for the voice
// unless it is found. The window closed stops it; minimised (a hide the window system
// reports), it reads on.
bool ReadAloud::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view && event->type() == QEvent::KeyPress && reading() && !m_asked &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        guarded([this] { togglePause(); });
        return true;
    }
    if (watched == m_view->window() && event->type() == QEvent::Show)
        guarded([this] { m_speech.open(); });
    if (watched == m_view->window() && event->type() == QEvent::Hide && !event->spontaneous())
        guarded([this] { stop(); });
    return false;
}

// Marks the sentence (none: takes the mark away), keeping the view's other extra selections.
void ReadAloud::mark(const TextSpan *sentence) {
    QList<QTextEdit::ExtraSelection> selections = m_view->extraSelections();
    selections.removeIf([](const QTextEdit::ExtraSelection &s) {
        return s.format.hasProperty(markProperty);
    });
    if (sentence) {
        QTextEdit::ExtraSelection s;
        s.cursor = QTextCursor(m_view->document());
        s.cursor.setPosition(sentence->start);
        s.cursor.setPosition(sentence->end(), QTextCursor::KeepAnchor);
        s.format.setBackground(QColor::fromRgb(m_markColour));
        s.format.setProperty(markProperty, true);
        selections.append(s);
    }
    m_view->setExtraSelections(selections);
}

// Scrolls the view, when the sentence's start is out of sight, so that it shows near the top.
void ReadAloud::keepInSight(const TextSpan &sentence) {
    QTextCursor at(m_view->document());
    at.setPosition(sentence.start);
    const QRect where = m_view->cursorRect(at);
    if (m_view->viewport()->rect().contains(where))
        return;
    QScrollBar *bar = m_view->verticalScrollBar();
    bar->setValue(bar->value() + where.top() - where.height());
}
