// SPDX-License-Identifier: MIT
#pragma once

#include "platform/speech.h"
#include "richtext/sentences.h"

#include <QList>
#include <QRgb>
#include <QObject>

class RichEdit;

// The reader's read-aloud: reads the text view from the caret's sentence (or the selection
// alone) to the end of the chapter, one sentence at a time, each marked in the view while it
// is read and kept in sight. The mark is not the selection, so find and copy work meanwhile.
// Any change of the view's content (a chapter opened) or the window closed stops it; Space in
// the view pauses and goes on from the start of the sentence it paused in. The voice is looked
// for in the background as the window shows, so that the first command finds it ready; a
// command given before that starts reading once it is.
class ReadAloud : public QObject {
    Q_OBJECT
public:
    explicit ReadAloud(RichEdit *view);

    // Starts reading, or stops it when it is reading. Without a voice, the message box says
    // why, and nothing else happens.
    void toggle();
    void stop();
    // The background the sentence being read is marked with.
    void SetMarkColour(QRgb colour) { m_markColour = colour; }
    // Reading, or waiting for the voice to start it.
    bool reading() const { return m_asked || !m_sentences.isEmpty(); }
    bool paused() const { return m_paused; }

signals:
    // A sentence has been handed to the voice: where it starts in the view, and its text.
    void sentenceSaid(int start, const QString &text);
    // The voice has begun to speak the sentence handed over last.
    void spoken();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<TextSpan> sentencesToRead() const;
    void opened(const QString &why);
    void lost(const QString &why);
    void sayNext();
    void sentenceFinished();
    void togglePause();
    void mark(const TextSpan *sentence);
    void keepInSight(const TextSpan &sentence);

    RichEdit *const m_view;
    Speech m_speech;
    QList<TextSpan> m_sentences; // from the one being read on
    QRgb m_markColour = 0;
    bool m_asked = false; // the command was given before the voice was found
    bool m_paused = false;
};
