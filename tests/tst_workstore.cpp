// SPDX-License-Identifier: MIT
// The work store: loading the table of contents and counting its lines.

#include "base/error.h"
#include "content/staging.h"
#include "support/raised.h"
#include "windows/workstore.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test puts a file on disk, loads it into a fresh WorkStore and checks what count() and
// line() then give; count_data supplies the rows that count runs on. Together they fix the rules
// for line ends, the decoding of Arabic text and the state left when a load fails.
class TestWorkStore : public QObject {
    Q_OBJECT
private slots:
    void count_data();
    void count();
    void decodesWindows1256();
    void fromTheStagedTableOfContents();
    void missingFile();
};

void TestWorkStore::count_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("last");
    QByteArray twelve;
    // The break goes before each title but the first, so the twelve lines end without one and the
    // rows below can add their own.
    for (int i = 1; i <= 12; ++i)
        twelve += (i > 1 ? "\r\n" : "") + QByteArray("title ") + QByteArray::number(i);
    QTest::newRow("12 lines") << twelve << 12 << "title 12";
    QTest::newRow("a trailing CR LF") << twelve + "\r\n" << 12 << "title 12";
    QTest::newRow("two trailing CR LF") << twelve + "\r\n\r\n" << 13 << "";
    QTest::newRow("an empty middle line") << QByteArray("one\r\n\r\nthree") << 3 << "three";
    QTest::newRow("empty") << QByteArray() << 0 << "";
    QTest::newRow("LF alone ends a line") << QByteArray("one\ntwo\n") << 2 << "two";
}

void TestWorkStore::count() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, last);
    QTemporaryDir dir;
    QFile file(dir.filePath("toc.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; without it the store could read a file that is still
    // empty.
    file.close();
    WorkStore store;
    store.LoadFromFile(file.fileName());
    QCOMPARE(store.count(), count);
    // An empty file counts 0, which would make the index -1.
    if (count > 0)
        QCOMPARE(store.line(count - 1), last);
    // This runs for the empty file too, so line(0) must be readable even when the count is 0.
    QVERIFY(!store.line(0).contains('\r'));
}

void TestWorkStore::decodesWindows1256() {
    QTemporaryDir dir;
    QFile file(dir.filePath("toc.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xc7\xe1\xc8\xcd\xd1\xa1 \xe6\xc7\xe1\xd1\xed\xcd\r\nx");
    file.close();
    WorkStore store;
    store.LoadFromFile(file.fileName());
    QCOMPARE(store.line(0), QString::fromUtf8("البحر، والريح"));
}

void TestWorkStore::fromTheStagedTableOfContents() {
    QTemporaryDir runtime;
    // The variable is set before the scratch directory is made and the copy staged, so that a
    // lookup in either call finds the temporary directory.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ensureScratchDirectory();
    WorkStore store;
    store.LoadFromFile(stageCopy("txt", "text1", "1.txt"));
    QCOMPARE(store.count(), 3);
    QCOMPARE(store.line(0), QString::fromUtf8("الفصل الأول: البحر"));
    QCOMPARE(store.line(2), QString::fromUtf8("الفصل الثالث: الملح"));
}

void TestWorkStore::missingFile() {
    WorkStore store;
    QCOMPARE(raised([&] { store.LoadFromFile("/nonexistent/1.txt"); }),
             QStringLiteral("Cannot open file /nonexistent/1.txt"));
    QCOMPARE(store.count(), 0); // the initial empty line is kept and not counted
}

QTEST_GUILESS_MAIN(TestWorkStore)
#include "tst_workstore.moc"
