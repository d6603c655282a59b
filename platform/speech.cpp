// SPDX-License-Identifier: MIT
#include "speech.h"

#include "base/leftthreads.h"
#include "guard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include <libspeechd.h>

namespace {

// The Debian packages that give the program an Arabic voice.
const char *const voicePackages = "speech-dispatcher speech-dispatcher-espeak-ng espeak-ng";

QString withPackages(const QString &why) {
    return why + QStringLiteral("\nلتثبيت صوت عربي: apt install ") +
           QString::fromLatin1(voicePackages);
}

QString notRunning() {
    return withPackages(QStringLiteral("خدمة النطق (speech-dispatcher) لا تعمل."));
}

QString noArabicVoice() {
    return withPackages(QStringLiteral("لا يوجد صوت عربي مثبت للقراءة بصوت مسموع."));
}

// A connection to the service the user's settings name (SPEECHD_ADDRESS, else the default
// socket), started first when it is not up, as the desktop starts it for every client. Null
// when none can be had.
SPDConnection *openConnection() {
    char *error = nullptr;
    SPDConnection *connection =
        spd_open2("qavelund", "reader", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    std::free(error);
    return connection;
}

// Whether the service has an Arabic voice, asked once a run of each service the user's settings
// have named: unknown until a list was had.
enum class ArabicVoice { unknown, asking, present, absent };
std::mutex voicesLock;
std::map<std::string, ArabicVoice> arabicVoices;

std::string serviceAddress() {
    const char *address = std::getenv("SPEECHD_ADDRESS");
    return address ? address : "";
}

ArabicVoice arabicVoiceOf(const std::string &service) {
    const std::lock_guard hold(voicesLock);
    const auto found = arabicVoices.find(service);
    return found == arabicVoices.end() ? ArabicVoice::unknown : found->second;
}

bool isArabic(const SPDVoice &voice) {
    return voice.language && std::strncmp(voice.language, "ar", 2) == 0 &&
           (voice.language[2] == '\0' || voice.language[2] == '-' || voice.language[2] == '_');
}

// The service's whole list of voices, read on a connection of its own.
ArabicVoice askForArabicVoice() {
    SPDConnection *connection = openConnection();
    if (!connection)
        return ArabicVoice::unknown;
    SPDVoice **voices = spd_list_synthesis_voices(connection);
    ArabicVoice answer = voices ? ArabicVoice::absent : ArabicVoice::unknown;
    for (SPDVoice **voice = voices; voice && *voice; ++voice) {
        if (isArabic(**voice)) {
            answer = ArabicVoice::present;
            break;
        }
    }
    free_spd_voices(voices);
    spd_close(connection);
    return answer;
}

} // namespace

// What an object and its speech thread share; either may go first. The lock orders what the
// threads hand over against the object's going.
struct Speech::Line {
    std::mutex lock;
    Speech *owner = nullptr;    // null once the object has gone
    QEventLoop *loop = nullptr; // the speech thread's, while it serves owner
    // The speech thread's alone:
    SPDConnection *connection = nullptr;
    int client = -1;     // the service's number for the connection
    int said = -1;       // the service's number for the utterance said last
    unsigned saidAs = 0; // the owner's number for it

    // Hands `work` to the owner's thread, unless the owner has gone.
    template <class Work> void toOwner(Work work) {
        const std::lock_guard hold(lock);
        if (owner)
            QMetaObject::invokeMethod(
                owner, [owner = owner, work = std::move(work)] { work(*owner); },
                Qt::QueuedConnection);
    }
};

namespace {

// The library tells an utterance's events on a thread of its own, naming the connection only by
// the service's number for it.
std::mutex linesLock;
std::map<int, std::weak_ptr<Speech::Line>> lines;

std::shared_ptr<Speech::Line> lineOf(size_t client) {
    const std::lock_guard hold(linesLock);
    const auto found = lines.find(int(client));
    return found == lines.end() ? nullptr : found->second.lock();
}

void closeConnection(Speech::Line &line) {
    if (!line.connection)
        return;
    {
        const std::lock_guard hold(linesLock);
        lines.erase(line.client);
    }
    spd_close(line.connection);
    line.connection = nullptr;
}

} // namespace

// A connection made anew, telling its utterances' beginnings and ends and speaking Arabic.
bool Speech::connectLine(const std::shared_ptr<Line> &line) {
    closeConnection(*line);
    SPDConnection *connection = openConnection();
    if (!connection)
        return false;
    // On the library's thread: to the speech thread, where the utterance's number is known.
    const SPDCallback event = [](size_t message, size_t client, SPDNotificationType type) {
        const std::shared_ptr<Line> to = lineOf(client);
        if (!to)
            return;
        const std::lock_guard hold(to->lock);
        if (to->loop)
            QMetaObject::invokeMethod(
                to->loop,
                [to, message, begun = type == SPD_EVENT_BEGIN] {
                    heardOnSpeechThread(to, message, begun);
                },
                Qt::QueuedConnection);
    };
    connection->callback_begin = event;
    connection->callback_end = event;
    if (spd_set_notification_on(connection, SPD_BEGIN) != 0 ||
        spd_set_notification_on(connection, SPD_END) != 0 ||
        spd_set_language(connection, "ar") != 0) {
        spd_close(connection);
        return false;
    }
    line->connection = connection;
    line->client = spd_get_client_id(connection);
    const std::lock_guard hold(linesLock);
    lines[line->client] = line;
    return true;
}

// An event of the utterance said last goes to the owner with the owner's number for it, so
// that one of an utterance cancelled since is told apart there. The beginning is handed over
// before the list of voices is asked for, so that a service without an Arabic voice is told
// after it, however the threads are scheduled.
void Speech::heardOnSpeechThread(const std::shared_ptr<Line> &line, size_t message, bool begun) {
    if (int(message) != line->said)
        return;
    line->toOwner([as = line->saidAs, begun](Speech &owner) { owner.heard(as, begun); });
    if (begun)
        askForArabicVoiceOnce(line);
}

// A service that went away since the last utterance (killed, restarted) is connected to again.
void Speech::sayOnSpeechThread(const std::shared_ptr<Line> &line, const QByteArray &text,
                               unsigned as) {
    int message = line->connection ? spd_say(line->connection, SPD_TEXT, text.constData()) : -1;
    if (message < 0 && connectLine(line))
        message = spd_say(line->connection, SPD_TEXT, text.constData());
    if (message < 0) {
        line->toOwner([](Speech &owner) { owner.wentAway(notRunning()); });
        return;
    }
    line->said = message;
    line->saidAs = as;
}

// The list of voices is long to read, and the service is slow to send it, so it is read beside
// the speech once a run, after the first utterance has begun; a service without an Arabic voice
// is told to the owner that heard it first.
void Speech::askForArabicVoiceOnce(const std::weak_ptr<Line> &line) {
    const std::string service = serviceAddress();
    {
        const std::lock_guard hold(voicesLock);
        ArabicVoice &known = arabicVoices[service];
        if (known != ArabicVoice::unknown)
            return;
        known = ArabicVoice::asking;
    }
    startLeftThread([line, service] {
        const ArabicVoice answer = askForArabicVoice();
        {
            const std::lock_guard hold(voicesLock);
            arabicVoices[service] = answer;
        }
        if (answer != ArabicVoice::absent)
            return;
        if (const std::shared_ptr<Line> to = line.lock())
            to->toOwner([](Speech &owner) { owner.wentAway(noArabicVoice()); });
    });
}

void Speech::run(const std::shared_ptr<Line> &line) {
    // Made first: what is queued to this thread needs its event dispatcher.
    QEventLoop loop;
    QString why;
    if (!connectLine(line))
        why = notRunning();
    else if (arabicVoiceOf(serviceAddress()) == ArabicVoice::absent)
        why = noArabicVoice();
    {
        const std::lock_guard hold(line->lock);
        Speech *const owner = line->owner;
        if (owner) {
            if (why.isEmpty())
                line->loop = &loop;
            QMetaObject::invokeMethod(
                owner, [owner, why] { owner->connected(why); }, Qt::QueuedConnection);
        }
    }
    // Until the object goes; what was queued before is done first.
    if (line->loop)
        loop.exec();
    closeConnection(*line);
}

template <class Work> void Speech::onSpeechThread(Work work) {
    if (!m_line)
        return;
    const std::lock_guard hold(m_line->lock);
    if (m_line->loop)
        QMetaObject::invokeMethod(
            m_line->loop, [line = m_line, work = std::move(work)] { work(line); },
            Qt::QueuedConnection);
}

Speech::Speech(QObject *parent) : QObject(parent) {
    // Leaving the program silences it, whatever window is up.
    connectGuarded(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                   [this] { stop(); });
}

Speech::~Speech() {
    stop();
    letLineGo();
}

// The speech thread is told to end once what was queued to it is done; nothing of it reaches
// this object any more.
void Speech::letLineGo() {
    if (!m_line)
        return;
    const std::lock_guard hold(m_line->lock);
    m_line->owner = nullptr;
    if (m_line->loop)
        QMetaObject::invokeMethod(m_line->loop, &QEventLoop::quit, Qt::QueuedConnection);
    m_line->loop = nullptr;
}

// A connection that could not be made, or was lost, has ended its thread; another one tries
// again.
void Speech::open() {
    if (m_open || m_connecting)
        return;
    m_connecting = true;
    m_line = std::make_shared<Line>();
    m_line->owner = this;
    startLeftThread([line = m_line] { run(line); });
}

void Speech::connected(const QString &why) {
    m_connecting = false;
    m_open = why.isEmpty();
    if (m_open)
        m_locale = QLocale(QLocale::Arabic);
    emit opened(why);
}

// The thread that served the lost connection is let go; the next open() makes another.
void Speech::wentAway(const QString &why) {
    if (!m_open)
        return;
    stop();
    letLineGo();
    m_open = false;
    emit lost(why);
}

void Speech::say(const QString &text) {
    stop();
    m_said = text;
    m_waiting = true;
    onSpeechThread([text = text.toUtf8(), as = m_saying](const std::shared_ptr<Line> &line) {
        sayOnSpeechThread(line, text, as);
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
    const bool saying = m_waiting || m_speaking;
    m_waiting = false;
    m_speaking = false;
    m_held = false;
    ++m_saying;
    if (saying)
        onSpeechThread([](const std::shared_ptr<Line> &line) {
            if (line->connection)
                spd_cancel(line->connection);
        });
}

// Events of an utterance cancelled since, or said before the last, are not taken for its own.
void Speech::heard(unsigned as, bool begun) {
    if (as != m_saying)
        return;
    if (begun && m_waiting) {
        m_waiting = false;
        m_speaking = true;
        emit began();
    } else if (!begun && m_speaking) {
        m_speaking = false;
        emit finished();
    }
}
