// SPDX-License-Identifier: MIT
// The developer's dump tool: the text of each file in UTF-8, one paragraph a line; a file it
// cannot read gives its message on stderr and exit status 1.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestRtfText : public QObject {
    Q_OBJECT
private slots:
    void printsParagraphs();
    void reportsFailure();
};

void TestRtfText::printsParagraphs() {
    QTemporaryDir dir;
    QFile rtf(dir.filePath("a.rtf"));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    rtf.write(
        "{\\rtf1\\ansi\\ansicpg1256 \\'c7\\'e1\\'e3\\'e1\\'cd\\par sea\\line salt{\\header h}}");
    rtf.close();
    QFile text(dir.filePath("b.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("one\r\ntwo");
    text.close();
    QProcess tool;
    tool.start(RTFTEXT, {rtf.fileName(), text.fileName()});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
             QString::fromUtf8("الملح\nsea salt\none\ntwo\n"));
}

void TestRtfText::reportsFailure() {
    QProcess tool;
    tool.start(RTFTEXT, {"/nonexistent/5.rtf"});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardOutput().isEmpty());
    QVERIFY(tool.readAllStandardError().contains("Cannot open file /nonexistent/5.rtf"));
}

QTEST_GUILESS_MAIN(TestRtfText)
#include "tst_rtftext.moc"
