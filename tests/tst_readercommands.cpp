// SPDX-License-Identifier: MIT
// The reader's command table: the README's key list is the table, and no key is bound twice
// (Qt runs neither of two commands that share a key).

#include "reader/commands.h"

#include <QFile>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QString reachText(CommandReach reach) {
    return reach == CommandReach::Reader ? QStringLiteral("the reader") : QStringLiteral("the text");
}

// Slots that hold Qt::Key_unknown are skipped, so a row without a real key gives an empty list,
// which noKeyTwice refuses. PortableText keeps the spelling, such as Ctrl+M, the same on each
// platform and in each language, as the README needs.
QStringList keyTexts(const ReaderCommandRow &row) {
    QStringList keys;
    for (QKeyCombination key : row.keys) {
        if (key.key() != Qt::Key_unknown)
            keys << QKeySequence(key).toString(QKeySequence::PortableText);
    }
    return keys;
}

// The README's key list, a row a line: the keys, the Arabic name, where it works.
QStringList readmeRows() {
    QFile readme(QStringLiteral(QAVELUND_SOURCE_DIR "/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("\n## The reader's keys\n"));
    if (from < 0)
        return {};
    // The search starts one past the heading found, or it would find that heading again and the
    // section would be empty.
    const qsizetype to = text.indexOf(QStringLiteral("\n## "), from + 1);
    // The optional group drops a remark in brackets after the name: "| `Ctrl+M` | name (remark) |
    // the reader |" becomes "Ctrl+M | name | the reader". The heading row and the dashes hold no
    // backticks, so they do not match.
    static const QRegularExpression rowPattern(
        QStringLiteral("^\\| (`.+`) \\| ([^(|]+?) (?:\\([^|]*\\) )?\\| ([^|]+) \\|$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression keyPattern(QStringLiteral("`([^`]+)`"));
    QStringList rows;
    for (const QRegularExpressionMatch &m : rowPattern.globalMatch(text.mid(from, to - from))) {
        QStringList keys;
        for (const QRegularExpressionMatch &k : keyPattern.globalMatch(m.captured(1)))
            keys << k.captured(1);
        rows << keys.join(u' ') + QStringLiteral(" | ") + m.captured(2) + QStringLiteral(" | ") + m.captured(3);
    }
    return rows;
}

} // namespace

class TestReaderCommands : public QObject {
    Q_OBJECT
private slots:
    void theReadmeListsTheTable();
    void noKeyTwice();
};

void TestReaderCommands::theReadmeListsTheTable() {
    QStringList table;
    for (const ReaderCommandRow &row : readerCommands)
        table << keyTexts(row).join(u' ') + QStringLiteral(" | ") + row.name.toString() + QStringLiteral(" | ") + reachText(row.reach);
    // Both lists are compared in order and letter for letter, so a command added, moved or renamed
    // in the table needs the same change in the README.
    QCOMPARE(readmeRows(), table);
}

void TestReaderCommands::noKeyTwice() {
    QSet<QString> seen;
    for (const ReaderCommandRow &row : readerCommands) {
        QVERIFY(!row.name.isEmpty());
        const QStringList keys = keyTexts(row);
        QVERIFY2(!keys.isEmpty(), qPrintable(row.name.toString()));
        for (const QString &key : keys) {
            // The set spans the whole table, so a key repeated within one row fails just as one
            // shared by two rows does.
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen << key;
        }
    }
}

QTEST_GUILESS_MAIN(TestReaderCommands)
#include "tst_readercommands.moc"
