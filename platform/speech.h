// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <cstddef>
#include <memory>

// The desktop's speech service (speech-dispatcher, through its own client library) speaking
// Arabic, one utterance at a time. The service picks its own voice for the language, so the
// first utterance needs no list of voices: a connection and the language are all it takes.
// Whether the service has an Arabic voice at all is asked once a run, when the first utterance
// is said, in the background (the service lists every voice it has, some thirteen thousand
// with espeak-ng, which takes its library seconds to read); a service without one is then told
// as lost().
//
// Every call into the library is made on a thread of its own, and the window thread never waits
// for it: what is said to it is queued to that thread, and the service's events come back to
// this object's thread. The thread is left to end alone: this object can go while a connection
// is being made or a call waits on a service that does not answer, and that call then ends
// unheard.
//
// A service that went away (killed, restarted) is connected to again when the next utterance
// is said; one that cannot be reached again is told as lost().
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(QObject *parent = nullptr);
    // Waits for nothing: a connection under way is abandoned, and nothing of it reaches this
    // object; the connection is closed on its thread.
    ~Speech() override;

    // Starts connecting to the service, unless connected or connecting; opened() tells how it
    // went.
    void open();
    bool isOpen() const { return m_open; }
    // The locale spoken; the default locale until open.
    QLocale locale() const { return m_locale; }

    // Hands one utterance to the service as it is, after cancelling whatever it was saying.
    // Only once open.
    void say(const QString &text);
    // Silences the utterance at once, keeping it; resume() says it again from its start.
    void pause();
    void resume();
    // Cancels at once; the service reports nothing more of what it was saying.
    void stop();

signals:
    // The connection begun by open() has been made (an empty string) or cannot be (why not,
    // naming the Debian packages that give an Arabic voice).
    void opened(const QString &why);
    // Speech cannot go on: the service went away and cannot be reached again, or it has no
    // Arabic voice; why, as opened() says it. The next open() tries again.
    void lost(const QString &why);
    // The service has begun to speak the utterance said last.
    void began();
    // The service has finished the utterance said last (not told after stop()).
    void finished();

public:
    struct Line; // what the object and its speech thread share

private:
    // On the speech thread: the connection, then its life until the object goes.
    static void run(const std::shared_ptr<Line> &line);
    static bool connectLine(const std::shared_ptr<Line> &line);
    static void sayOnSpeechThread(const std::shared_ptr<Line> &line, const QByteArray &text,
                                  unsigned as);
    static void heardOnSpeechThread(const std::shared_ptr<Line> &line, size_t message,
                                    bool begun);
    static void askForArabicVoiceOnce(const std::weak_ptr<Line> &line);
    // On this object's thread.
    void connected(const QString &why);
    void wentAway(const QString &why);
    void letLineGo();
    // The service's begin (true) or end (false) of the utterance numbered `as`.
    void heard(unsigned as, bool begun);
    // Runs `work` on the speech thread, after what was queued there before; nothing while no
    // connection is there.
    template <class Work> void onSpeechThread(Work work);

    std::shared_ptr<Line> m_line; // to the speech thread, from open() on
    bool m_connecting = false;
    bool m_open = false;
    QLocale m_locale;
    bool m_speaking = false; // the utterance said last has begun and not yet ended
    bool m_waiting = false;  // an utterance has been said and has not begun yet
    bool m_held = false;     // the utterance said last was paused before it ended
    QString m_said;          // the utterance said last
    unsigned m_saying = 0;   // the number of the utterance said last; a stop counts one too
};
