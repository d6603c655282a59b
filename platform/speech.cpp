// SPDX-License-Identifier: MIT
#include "speech.h"

#include "guard.h"

#include <QCoreApplication>
#include <QTextToSpeech>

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

} // namespace

Speech::Speech(QObject *parent) : QObject(parent) {
    // Leaving the program silences it, whatever window is up.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Speech::stop);
}

Speech::~Speech() {
    stop();
}

QString Speech::open() {
    if (m_engine)
        return {};
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return withPackages(QStringLiteral("لا تتوفر على هذا الجهاز خدمة للنطق."));
    bool anyUp = false;
    for (const QString &name : engines) {
        auto engine = std::make_unique<QTextToSpeech>(name);
        if (engine->state() == QTextToSpeech::Error)
            continue;
        anyUp = true;
        for (const QLocale &locale : engine->availableLocales()) {
            if (!isArabic(locale))
                continue;
            engine->setLocale(locale);
            const QList<QVoice> voices = engine->availableVoices();
            if (voices.isEmpty())
                continue;
            engine->setVoice(voices.first());
            m_engine = std::move(engine);
            connectGuarded(m_engine.get(), &QTextToSpeech::stateChanged, this,
                           [this](QTextToSpeech::State state) { stateChanged(state); });
            return {};
        }
    }
    if (!anyUp)
        return withPackages(QStringLiteral("خدمة النطق (speech-dispatcher) لا تعمل."));
    return withPackages(QStringLiteral("لا يوجد صوت عربي مثبت للقراءة بصوت مسموع."));
}

void Speech::say(const QString &text) {
    stop();
    m_waiting = true;
    m_engine->say(text);
}

void Speech::pause() {
    if (m_engine)
        m_engine->pause();
}

void Speech::resume() {
    if (m_engine)
        m_engine->resume();
}

void Speech::stop() {
    m_waiting = false;
    m_speaking = false;
    if (m_engine && m_engine->state() != QTextToSpeech::Ready)
        m_engine->stop();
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
