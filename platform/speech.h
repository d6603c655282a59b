// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QTextToSpeech;

// The desktop's speech service with an Arabic voice, one utterance at a time. The engine and
// the voice are chosen at the first use: the first engine that is up and offers an Arabic
// locale, with that locale's first voice. Until one is found every use looks again, so a voice
// installed while the program runs is taken; once found, it stays.
//
// The service is optional: without one (no engine plugin, the service not running, no Arabic
// voice), open() says why in a sentence for the reader, and nothing else happens.
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(QObject *parent = nullptr);
    ~Speech() override;

    // Chooses the engine and the voice if not done yet; an empty string when speech can be had,
    // else why not, naming the Debian packages that give an Arabic voice.
    QString open();

    // Hands one utterance to the engine as it is, after cancelling whatever it was saying.
    void say(const QString &text);
    void pause();
    void resume();
    // Cancels at once; the engine reports nothing more of what it was saying.
    void stop();

signals:
    // The engine has begun to speak the utterance said last.
    void began();
    // The engine has finished the utterance said last (not told after stop()).
    void finished();

private:
    void stateChanged(int state);

    std::unique_ptr<QTextToSpeech> m_engine;
    bool m_speaking = false; // the utterance said last has begun and not yet ended
    bool m_waiting = false;  // an utterance has been said and has not begun yet
};
