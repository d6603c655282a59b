// SPDX-License-Identifier: MIT
#include "speech.h"

#include "guard.h"

#include <QCoreApplication>
#include <QTextToSpeech>
#include <algorithm>
#include <memory>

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

template <class Work> void Speech::onSpeechThread(Work work) {
    if (m_home)
        QMetaObject::invokeMethod(m_home, std::move(work), Qt::QueuedConnection);
}

Speech::Speech(QObject *parent) : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("speech"));
    // Leaving the program silences it, whatever window is up.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Speech::stop);
}

Speech::~Speech() {
    stop();
    if (!m_home)
        return;
    // After whatever is queued there, a choice under way included.
    onSpeechThread([this] {
        delete m_engine;
        m_engine = nullptr;
        QThread::currentThread()->quit();
    });
    m_thread.wait();
    delete m_home;
}

void Speech::open() {
    if (m_open || m_choosing)
        return;
    m_choosing = true;
    if (!m_home) {
        m_thread.start();
        m_home = new QObject;
        m_home->moveToThread(&m_thread);
    }
    onSpeechThread([this] {
        Choice choice = chooseArabicVoice();
        if (choice.engine) {
            m_engine = choice.engine.release();
            connectGuarded(m_engine, &QTextToSpeech::stateChanged, this,
                           [this](QTextToSpeech::State state) { stateChanged(state); });
        }
        QMetaObject::invokeMethod(
            this, [this, locale = choice.locale, why = choice.why] { chosen(locale, why); },
            Qt::QueuedConnection);
    });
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
    onSpeechThread([this, text] {
        if (m_engine)
            m_engine->say(text);
    });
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
    onSpeechThread([this] {
        if (m_engine && m_engine->state() != QTextToSpeech::Ready)
            m_engine->stop();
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
