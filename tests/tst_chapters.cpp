// SPDX-License-Identifier: MIT
// The book's chapters as the rich-text control reads them: exactly the text the builder was
// given, right to left in the book face, every letter in a format the reader warms up before
// the first chapter, and the same words as a reference RTF reader.

#include "richtext/loading.h"
#include "support/inflate.h"
#include "windows/textwarmup.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString documentText(const QTextDocument &document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

QStringList words(const QString &text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.split(space, Qt::SkipEmptyParts);
}

// The text of unrtf's HTML rendering (its plain-text mode cannot write Arabic).
QString unrtfText(const QString &file) {
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), file});
    unrtf.waitForFinished(60000);
    QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
    // unrtf opens a paragraph's alignment block after its first word, with a line break of
    // its own that would split a word from the punctuation after it: neither is text. The
    // other tags go too, and the character references are decoded.
    html = html.mid(html.indexOf(QLatin1String("<body>")));
    html.remove(QRegularExpression(QStringLiteral("<div align=\"\\w{1,10}\">\n")));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// The font a format asks for: the faces and sizes, what the warm-up has to have laid out.
QString fontAskedFor(const QTextCharFormat &format) {
    return QStringLiteral("%1 %2pt%3%4")
        .arg(format.fontFamilies().toStringList().join(u','))
        .arg(format.fontPointSize())
        .arg(format.fontWeight() >= QFont::Bold ? QStringLiteral(" bold") : QString())
        .arg(format.fontItalic() ? QStringLiteral(" italic") : QString());
}

} // namespace

class TestChapters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void builderText_data();
    void builderText();
    void rightToLeftInTheBookFace_data() { builderText_data(); }
    void rightToLeftInTheBookFace();
    void lettersInFormatsWarmedUp_data() { builderText_data(); }
    void lettersInFormatsWarmedUp();
    void sameWordsAsUnrtf_data() { builderText_data(); }
    void sameWordsAsUnrtf();

private:
    QTemporaryDir m_dir;
};

void TestChapters::initTestCase() {
    QVERIFY(m_dir.isValid());
}

// Every chapter of the program's book and of the fixture book, inflated to a file.
void TestChapters::builderText_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QStringList dirs;
    for (const QString &dir : {QStringLiteral(BOOK_BLOBS), QStringLiteral(FIXTURE_BLOBS)}) {
        const QString real = QFileInfo(dir).canonicalFilePath();
        if (!dirs.contains(real))
            dirs << real;
    }
    for (const QString &dir : dirs) {
        for (int n = 1; QFile::exists(dir + QStringLiteral("/trial%1.rtf").arg(n)); ++n) {
            const QString base = dir + QStringLiteral("/trial%1").arg(n);
            const QString file =
                m_dir.filePath(QStringLiteral("%1-%2.rtf").arg(dirs.indexOf(dir)).arg(n));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            const QByteArray rtf = inflateWhole(readAll(base + QStringLiteral(".rtf")));
            QVERIFY(rtf.startsWith("{\\rtf1"));
            out.write(rtf);
            QTest::newRow(qPrintable(base))
                << file << QString::fromUtf8(readAll(base + QStringLiteral(".text")));
        }
    }
}

void TestChapters::builderText() {
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const auto document = loadDocument(file);
    QCOMPARE(documentText(*document), expected);
}

void TestChapters::rightToLeftInTheBookFace() {
    QFETCH(QString, file);
    const auto document = loadDocument(file);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().layoutDirection(), Qt::RightToLeft);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().contains(
                    QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]"))))
                QCOMPARE(fragment.charFormat().fontFamilies().toStringList(),
                         QStringList{"Noto Naskh Arabic"});
        }
    }
}

void TestChapters::lettersInFormatsWarmedUp() {
    QFETCH(QString, file);
    QStringList warmed;
    for (const QTextCharFormat &format : chapterFormats())
        warmed << fontAskedFor(format);
    const auto document = loadDocument(file);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QString asked = fontAskedFor(fragment.charFormat());
            if (!warmed.contains(asked))
                QFAIL(qPrintable(QStringLiteral("\"%1\" in %2, not warmed up")
                                     .arg(fragment.text().left(30), asked)));
        }
    }
}

void TestChapters::sameWordsAsUnrtf() {
    QFETCH(QString, file);
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed");
    const auto document = loadDocument(file);
    QCOMPARE(words(documentText(*document)), words(unrtfText(file)));
}

QTEST_MAIN(TestChapters)
#include "tst_chapters.moc"
