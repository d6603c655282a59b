// SPDX-License-Identifier: MIT
#include "speech.h"

#include "base/leftthreads.h"
#include "guard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextToSpeech>
#include <algorithm>
#include <mutex>

namespace {

// The Debian packages that give the program an Arabic voice.
const char *const voicePackages =
    "qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng";

QString withPackages(const QString &why) {
    return why + QStringLiteral("\nلتثبيت صوت عربي: apt install ") +
           QString::fromLatin1(voicePackages);
}

bool isArabic(const QLocale &locale) {
    return locale.language() == QLocale::Arabic;
}

// The Arabic locales the engine offers, the language's own first, then the others by name: the
// engine lists them in no set order, and the choice is the same at every start.
QList<QLocale> arabicLocales(const QTextToSpeech &engine) {
    QList<QLocale> locales = engine.availableLocales();
    locales.removeIf([](const QLocale &locale) { return !isArabic(locale); });
    const QLocale own(QLocale::Arabic);
    std::stable_sort(locales.begin(), locales.end(), [&own](const QLocale &a, const QLocale &b) {
        if ((a == own) != (b == own))
            return a == own;
        return a.name() < b.name();
    });
    return locales;
}

struct Choice {
    std::unique_ptr<QTextToSpeech> engine; // empty when none was found
    QLocale locale;
    QString why;
};

// Goes through the engines for the first one up with an Arabic voice; on the thread the engine
// is to live on.
Choice chooseArabicVoice() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return {nullptr, {}, withPackages(QStringLiteral("لا تتوفر على هذا الجهاز خدمة للنطق."))};
    bool anyUp = false;
    for (const QString &name : engines) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        if (engine->state() == QTextToSpeech::Error)
            continue;
        anyUp = true;
        for (const QLocale &locale : arabicLocales(*engine)) {
            engine->setLocale(locale);
            const QList<QVoice> voices = engine->availableVoices();
            if (voices.isEmpty())
                continue;
            engine->setVoice(voices.first());
            return {std::move(engine), locale, {}};
        }
    }
    if (!anyUp)
        return {nullptr, {}, withPackages(QStringLiteral("خدمة النطق (speech-dispatcher) لا تعمل."))};
    return {nullptr, {}, withPackages(QStringLiteral("لا يوجد صوت عربي مثبت للقراءة بصوت مسموع."))};
}

} // namespace

// What an object and its speech thread share; either may go first. The lock orders what the
// thread hands over against the object's going.
struct Speech::Line {
    std::mutex lock;
    Speech *owner = nullptr;          // null once the object has gone
    QEventLoop *loop = nullptr;       // the speech thread's, while the engine is there for owner
    QTextToSpeech *engine = nullptr;  // made, used and deleted on the speech thread only
};

void Speech::run(const std::shared_ptr<Line> &line) {
    // Made first: the engine's timers and queued calls need this thread's event dispatcher.
    QEventLoop loop;
    Choice choice = [] {
        const InLibraryCall call; // the service may keep the list of its voices for ever
        return chooseArabicVoice();
    }();
    {
        const std::lock_guard hold(line->lock);
        Speech *const owner = line->owner;
        if (!owner)
            return; // abandoned: the engine goes unused
        if (choice.engine) {
            line->engine = choice.engine.get();
            line->loop = &loop;
            connectGuarded(line->engine, &QTextToSpeech::stateChanged, owner,
                           [owner](QTextToSpeech::State state) { owner->stateChanged(state); });
        }
        QMetaObject::invokeMethod(
            owner, [owner, locale = choice.locale, why = choice.why] { owner->chosen(locale, why); },
            Qt::QueuedConnection);
    }
    // Until the object goes; the engine is deleted here, after what was queued before.
    if (choice.engine)
        loop.exec();
}

template <class Work> void Speech::onSpeechThread(Work work) {
    if (!m_line)
        return;
    const std::lock_guard hold(m_line->lock);
    if (m_line->loop)
        QMetaObject::invokeMethod(
            m_line->loop, [engine = m_line->engine, work = std::move(work)] { work(*engine); },
            Qt::QueuedConnection);
}

Speech::Speech(QObject *parent) : QObject(parent) {
    // Leaving the program silences it, whatever window is up.
    connectGuarded(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                   [this] { stop(); });
}

Speech::~Speech() {
    stop();
    if (!m_line)
        return;
    const std::lock_guard hold(m_line->lock);
    m_line->owner = nullptr;
    if (m_line->loop)
        QMetaObject::invokeMethod(m_line->loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_line->loop = nullptr;
    m_line->engine = nullptr;
}

// A choice that found no engine has ended its thread; another one looks again.
void Speech::open() {
    if (m_open || m_choosing)
        return;
    m_choosing = true;
    m_line = std::make_shared<Line>();
    m_line->owner = this;
    startLeftThread([line = m_line] { run(line); });
}

void Speech::chosen(const QLocale &locale, const QString &why) {
    m_choosing = false;
    m_open = why.isEmpty();
    if (m_open)
        m_locale = locale;
    emit opened(why);
}

void Speech::say(const QString &text) {
    stop();
    m_said = text;
    m_waiting = true;
    onSpeechThread([text](QTextToSpeech &engine) { engine.say(text); });
}

// The service's own pause is not used: asked for as an utterance begins, it can hold the
// utterance for good without saying so, and the service then speaks for no client at all.
void Speech::pause() {
    const bool saying = m_waiting || m_speaking;
    stop();
    m_held = saying;
}

void Speech::resume() {
    if (m_held)
        say(m_said);
}

void Speech::stop() {
    m_waiting = false;
    m_speaking = false;
    m_held = false;
    onSpeechThread([](QTextToSpeech &engine) {
        if (engine.state() != QTextToSpeech::Ready)
            engine.stop();
    });
}

// The engine's states arrive after the fact: a Ready left over from a cancelled utterance comes
// before the next one has begun, and is not taken for its end.
void Speech::stateChanged(int state) {
    if (state == QTextToSpeech::Speaking && m_waiting) {
        m_waiting = false;
        m_speaking = true;
        emit began();
    } else if (state == QTextToSpeech::Ready && m_speaking) {
        m_speaking = false;
        emit finished();
    }
}
