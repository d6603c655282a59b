// The content package as the program carries it: lookups and the format of every blob.

#include "content/error.h"
#include "content/package.h"

#include <QImageReader>
#include <QBuffer>
#include <QtTest>
#include <zlib.h>

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void holdsTheBook();
    void tableOfContents();
    void chaptersAreWholeZlibStreams();
    void backgroundsHaveTheirWindowSizes();
};

void TestPackage::lookup_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("lower case") << "rtf" << "trial12" << true;
    QTest::newRow("mixed case") << "Rtf" << "Trial12" << true;
    QTest::newRow("upper case") << "RTF" << "TRIAL12" << true;
    QTest::newRow("chapter 0") << "rtf" << "trial0" << false;
    QTest::newRow("chapter 13") << "rtf" << "trial13" << false;
    QTest::newRow("leading zero") << "rtf" << "trial01" << false;
    QTest::newRow("other kind") << "txt" << "trial1" << false;
    QTest::newRow("prefix only") << "rtf" << "trial" << false;
    QTest::newRow("not ASCII case") << "rtf" << QString::fromUtf8("TRİAL1") << false;
}

void TestPackage::lookup() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, found);
    try {
        const QByteArrayView blob = lookupBlob(kind, name);
        QVERIFY2(found, "a lookup that should miss found a blob");
        QVERIFY(blob.size() > 0);
    } catch (const Error &e) {
        QVERIFY2(!found, qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("Resource %1 not found").arg(name));
    }
}

void TestPackage::holdsTheBook() {
    QStringList names;
    for (int i = 0; i < packageEntryCount; ++i) {
        const PackageEntry &e = packageEntries[i];
        QCOMPARE(QByteArray(e.kind), QByteArray(e.kind).toUpper());
        QCOMPARE(QByteArray(e.name), QByteArray(e.name).toUpper());
        QCOMPARE(e.language, 3073);
        names << QStringLiteral("%1/%2").arg(e.kind, e.name);
    }
    QStringList expected;
    for (int n = 1; n <= 12; ++n)
        expected << QStringLiteral("RTF/TRIAL%1").arg(n);
    expected << "TXT/TEXT1" << "HTM/FIRST1" << "HTM/FIRST2" << "HTM/FIRST3";
    for (int n = 1; n <= 5; ++n)
        expected << QStringLiteral("JPG/IMAGE%1").arg(n);
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    // The view lies over the executable's own bytes: no copy is made.
    const QByteArrayView first = lookupBlob("jpg", "image1");
    QCOMPARE(first.data(), lookupBlob("JPG", "IMAGE1").data());
}

void TestPackage::tableOfContents() {
    const QByteArrayView toc = lookupBlob("txt", "text1");
    QVERIFY(toc.size() > 2);
    QVERIFY(!toc.endsWith("\r\n"));
    QVERIFY(!toc.endsWith("\n"));
    QCOMPARE(toc.toByteArray().count("\r\n"), 11);
    QCOMPARE(toc.toByteArray().count('\n'), 11);
    QVERIFY(!toc.contains('\t') && !toc.contains('\0'));
    for (const QByteArray &line : toc.toByteArray().split('\n')) {
        const QByteArray title = line.endsWith('\r') ? line.chopped(1) : line;
        QVERIFY2(title.size() >= 5 && title.size() <= 59, title.constData());
        QCOMPARE(title.trimmed(), title);
    }
}

void TestPackage::chaptersAreWholeZlibStreams() {
    for (int n = 1; n <= 12; ++n) {
        const QByteArrayView packed = lookupBlob("rtf", chapterBlobName(n));
        QCOMPARE(quint8(packed[0]), quint8(0x78));
        QCOMPARE(quint8(packed[1]), quint8(0xDA));
        z_stream z{};
        QCOMPARE(inflateInit(&z), Z_OK);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.data()));
        z.avail_in = uInt(packed.size());
        QByteArray rtf;
        char buffer[65536];
        int status = Z_OK;
        while (status == Z_OK) {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            status = inflate(&z, Z_NO_FLUSH);
            rtf.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        }
        inflateEnd(&z);
        QCOMPARE(status, Z_STREAM_END); // the Adler-32 was checked
        QCOMPARE(z.avail_in, 0u);       // and nothing follows it
        QVERIFY(rtf.startsWith("{\\rtf1"));
        for (const char *word : {"\\ansi", "\\ansicpg1256", "\\rtlsect", "\\rtlpar",
                                 "\\fcharset178", "\\paperw11906", "{\\stylesheet", "{\\info"})
            QVERIFY2(rtf.contains(word), word);
        QVERIFY(!rtf.contains("\\pict") && !rtf.contains("\\object"));
        for (const char c : rtf)
            QVERIFY2(quint8(c) < 0x80, "a chapter is not 7-bit clean");
    }
}

void TestPackage::backgroundsHaveTheirWindowSizes() {
    const QSize sizes[] = {{550, 315}, {640, 480}, {640, 250}, {800, 600}, {800, 600}};
    for (int n = 1; n <= 5; ++n) {
        QByteArray bytes = lookupBlob("jpg", QStringLiteral("image%1").arg(n)).toByteArray();
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "jpeg");
        QCOMPARE(reader.size(), sizes[n - 1]);
        QVERIFY(bytes.endsWith("\xFF\xD9"));
    }
}

QTEST_MAIN(TestPackage)
#include "tst_package.moc"
