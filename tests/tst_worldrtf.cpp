// SPDX-License-Identifier: MIT
// RTF written by other makers' programs (tests/fixtures/rtf/world, made by
// tests/fixtures/rtf-sources/make-world.sh), read through the loading rule: each file loads,
// holds the phrases expected.txt gives for it and none of those marked "!", and shows no
// control word, table entry or fallback character as text.

#include "richtext/plaintext.h"
#include "richtexttest.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString worldDir = QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/rtf/world");

// expected.txt: "file<TAB>phrase" lines, "#" lines being comments.
QMap<QString, QStringList> expectedPhrases() {
    QFile file(worldDir + QStringLiteral("/expected.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    QMap<QString, QStringList> phrases;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        if (line.startsWith(u'#') || tab < 0)
            continue;
        phrases[line.left(tab)] << line.mid(tab + 1);
    }
    return phrases;
}

// The names a file's tables and style sheet give: each "\\word name;}" of the data.
QStringList tableNames(const QByteArray &rtf) {
    static const QRegularExpression entry(
        QStringLiteral(R"(\\[a-z]+-?\d* ([A-Za-z][^\\{};]{2,});\})"));
    QStringList names;
    for (const auto &match : entry.globalMatch(QString::fromLatin1(rtf)))
        names << match.captured(1).trimmed() + u';';
    names.removeDuplicates();
    return names;
}

bool isArabicLetter(QChar c) {
    return c.isLetter() && c.script() == QChar::Script_Arabic;
}

} // namespace

class TestWorldRtf : public QObject {
    Q_OBJECT
private slots:
    void everyFileIsExpected();
    void reads_data();
    void reads();
};

void TestWorldRtf::everyFileIsExpected() {
    const QMap<QString, QStringList> phrases = expectedPhrases();
    const QStringList files = QDir(worldDir).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    QVERIFY(files.size() >= 10);
    for (const QString &file : files) {
        const QStringList wanted = phrases.value(file);
        QVERIFY2(std::any_of(wanted.begin(), wanted.end(),
                             [](const QString &p) { return !p.startsWith(u'!'); }),
                 qPrintable(file + QStringLiteral(" has no expected phrase")));
    }
    for (const QString &file : phrases.keys())
        QVERIFY2(files.contains(file), qPrintable(file + QStringLiteral(" is missing")));
}

void TestWorldRtf::reads_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("phrases");
    const QMap<QString, QStringList> phrases = expectedPhrases();
    for (auto it = phrases.cbegin(); it != phrases.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << worldDir + u'/' + it.key() << it.value();
}

void TestWorldRtf::reads() {
    QFETCH(QString, file);
    QFETCH(QStringList, phrases);
    const auto document = loadDocument(file);
    // The text as a copy of it reads, a table's cells by tabs.
    const QString text = plainText(*document, 0, document->characterCount() - 1);
    for (const QString &phrase : phrases) {
        if (phrase.startsWith(u'!'))
            QVERIFY2(!text.contains(phrase.mid(1)), qPrintable(phrase));
        else
            QVERIFY2(text.contains(phrase), qPrintable(phrase));
    }

    static const QRegularExpression controlWord(QStringLiteral(R"(\\[a-z]{2,})"));
    const QRegularExpressionMatch leak = controlWord.match(text);
    QVERIFY2(!leak.hasMatch(), qPrintable(leak.captured()));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    for (const QString &name : tableNames(in.readAll()))
        QVERIFY2(!text.contains(name), qPrintable(name));
    QVERIFY(!text.contains(QStringLiteral("??")));
    QVERIFY(!text.contains(QChar::ReplacementCharacter));

    // A file whose first phrase is Arabic is read as Arabic: nearly all its letters are.
    if (std::any_of(phrases.first().begin(), phrases.first().end(), isArabicLetter)) {
        const auto letters =
            std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        const auto arabic = std::count_if(text.begin(), text.end(), isArabicLetter);
        QVERIFY2(arabic * 10 >= letters * 9,
                 qPrintable(QStringLiteral("%1 of %2 letters Arabic").arg(arabic).arg(letters)));
    }
}

QTEST_MAIN(TestWorldRtf)
#include "tst_worldrtf.moc"
