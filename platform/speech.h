// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>

class QTextToSpeech;

// The desktop's speech service with an Arabic voice, one utterance at a time. The engine and
// the voice are chosen once: the first engine that is up and offers an Arabic locale, the
// language's own locale before its regional ones, with that locale's first voice. Until one is
// found every open() looks again, so a voice installed while the program runs is taken; once
// found, it stays.
//
// Making the engine takes seconds (the speech service's engine lists every voice it has, some
// thirteen thousand with espeak-ng), so the engine is made, used and deleted on a thread of its
// own, and the window thread never waits for it: what is said to it is queued to that thread,
// and its states come back to this object's thread. The thread is left to end alone: this
// object can go while a choice is under way, and the choice then ends unheard.
//
// The service is optional: without one (no engine plugin, the service not running, no Arabic
// voice), opened() says why in a sentence for the reader, and nothing else happens.
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(QObject *parent = nullptr);
    // Waits for nothing: a choice under way is abandoned, and nothing of it reaches this object;
    // the engine is deleted on its thread, once made.
    ~Speech() override;

    // Starts choosing the engine and the voice, unless they are chosen or being chosen; opened()
    // tells how it went.
    void open();
    bool isOpen() const { return m_open; }
    // The chosen voice's locale; the default locale while none is chosen.
    QLocale locale() const { return m_locale; }

    // Hands one utterance to the engine as it is, after cancelling whatever it was saying. Only
    // once open.
    void say(const QString &text);
    // Silences the utterance at once, keeping it; resume() says it again from its start.
    void pause();
    void resume();
    // Cancels at once; the engine reports nothing more of what it was saying.
    void stop();

signals:
    // The choice begun by open() has ended: an empty string when speech can be had, else why
    // not, naming the Debian packages that give an Arabic voice.
    void opened(const QString &why);
    // The engine has begun to speak the utterance said last.
    void began();
    // The engine has finished the utterance said last (not told after stop()).
    void finished();

private:
    struct Line;
    // The speech thread: the choice, then the engine's life until the object goes.
    static void run(const std::shared_ptr<Line> &line);
    void chosen(const QLocale &locale, const QString &why);
    void stateChanged(int state);
    // Runs `work` with the engine on the speech thread, after what was queued there before;
    // nothing while no engine is there.
    template <class Work> void onSpeechThread(Work work);

    std::shared_ptr<Line> m_line; // to the speech thread, from open() on
    bool m_choosing = false;
    bool m_open = false;
    QLocale m_locale;
    bool m_speaking = false; // the utterance said last has begun and not yet ended
    bool m_waiting = false;  // an utterance has been said and has not begun yet
    bool m_held = false;     // the utterance said last was paused before it ended
    QString m_said;          // the utterance said last
};
