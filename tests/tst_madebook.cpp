// SPDX-License-Identifier: MIT
// A program made by qavelund-make, started from a directory its user cannot write (as an
// ordinary user when the suite runs as root): its menu shows the made book's own picture, its
// first page is the made book's, its windows are captioned with its own title, and it leaves
// through the menu. Its --help and --version name the book, in the locale's language.

#include "content/ownpackage.h"
#include "support/player.h"
#include "windows/layout.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

class TestMadeBook : public QObject {
    Q_OBJECT
private slots:
    void runsFromADirectoryItsUserCannotWrite();
    void saysItsOwnName_data();
    void saysItsOwnName();
};

namespace {

QImage picture(const FilePackage &package, const char *name) {
    for (const PackageEntry &e : package.blobs) {
        if (qstrcmp(e.kind, "JPG") == 0 && qstrcmp(e.name, name) == 0) {
            QByteArray bytes(e.data, e.size);
            QBuffer buffer(&bytes);
            return QImageReader(&buffer, "jpeg").read().convertToFormat(QImage::Format_RGB32);
        }
    }
    return {};
}

// The mean difference of the channels of two pictures of one size.
double difference(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

void chownTo(const QString &path, uid_t user) {
    QVERIFY(::chown(QFile::encodeName(path).constData(), user, user) == 0);
}

} // namespace

void TestMadeBook::runsFromADirectoryItsUserCannotWrite() {
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
    const QString shelf = dir.filePath("shelf");
    QDir().mkpath(shelf);
    const QString made = shelf + "/book";
    QProcess maker;
    maker.start(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund-make"),
                {QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/makebook"), "-o", made});
    QVERIFY(maker.waitForFinished(60000));
    QCOMPARE(maker.exitCode(), 0);
    QVERIFY(QFile::setPermissions(shelf, QFileDevice::Permissions(0x5555)));

    // Root writes anywhere: the program then runs as the ordinary user nobody, with a runtime
    // directory and a home of its own, and the display's key readable.
    const bool asRoot = ::geteuid() == 0;
    const uid_t nobody = 65534;
    const QString runtime = dir.filePath("runtime"), home = dir.filePath("home");
    QDir().mkpath(runtime);
    QDir().mkpath(home);
    QFile::setPermissions(runtime, QFileDevice::Permissions(0x7000));
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
    env.insert("HOME", home);
    env.insert("XDG_RUNTIME_DIR", runtime);
    QString program = made;
    QStringList arguments;
    if (asRoot) {
        chownTo(runtime, nobody);
        chownTo(home, nobody);
        if (qEnvironmentVariableIsSet("XAUTHORITY")) {
            const QString key = dir.filePath("xauthority");
            QVERIFY(QFile::copy(qEnvironmentVariable("XAUTHORITY"), key));
            chownTo(key, nobody);
            env.insert("XAUTHORITY", key);
        }
        program = "setpriv";
        arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", made};
    }
    QProcess book;
    book.setProcessEnvironment(env);
    book.start(program, arguments);
    QVERIFY(book.waitForStarted());

    // The menu stands on the screen with the made book's picture, titled for it.
    const std::unique_ptr<FilePackage> package = readFilePackage(made);
    const QImage menu = picture(*package, "IMAGE2");
    const QImage own = picture(*readFilePackage(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund")), "IMAGE2");
    const QRect title(38, 330, 398, 84);
    QVERIFY(difference(menu.copy(title), own.copy(title)) > 4);
    const QPoint origin = player::origin(layout::mainMenu);
    const auto shown = [&] {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x(), origin.y(), menu.width(), menu.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(title);
    };
    QTRY_VERIFY_WITH_TIMEOUT(difference(shown(), menu.copy(title)) < 2, 30000);

    // Its windows, the taskbar's entries, are captioned with the book's own title (the name a
    // desktop shows, _NET_WM_NAME; the program runs in the C locale, so WM_NAME cannot carry it).
    const auto captioned = [] {
        QProcess names;
        names.start("sh", {"-c", "for w in $(xdotool search --onlyvisible --name .); do "
                                 "xprop -id $w _NET_WM_NAME; done"});
        names.waitForFinished(10000);
        const QString said = QString::fromUtf8(names.readAllStandardOutput());
        return said.contains(QStringLiteral("\"دفتر الساحل\"")) && !said.contains("Qavelund");
    };
    QTRY_VERIFY_WITH_TIMEOUT(captioned(), 20000);

    // The first page staged is the made book's.
    player::clickOn(layout::mainMenu, "Label6");
    const QString page = runtime + "/qavelund/1.htm";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(page), 20000);
    QFile staged(page);
    QVERIFY(staged.open(QIODevice::ReadOnly));
    const PackageEntry &first = package->blobs.at(4);
    QCOMPARE(QByteArray(first.name), QByteArray("FIRST1"));
    QCOMPARE(staged.readAll(), QByteArray(first.data, first.size));
    QTest::qWait(2000);
    player::clickOn(layout::html, "Label1"); // the viewer's close
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(page), 10000);
    QTest::qWait(500);
    player::clickOn(layout::mainMenu, "Label9"); // the menu's close
    QVERIFY(book.waitForFinished(20000));
    QCOMPARE(book.exitCode(), 0);
    QFile::setPermissions(shelf, QFileDevice::Permissions(0x7700));
}

void TestMadeBook::saysItsOwnName_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("said");
    const QStringList version{"دفتر الساحل — سلمى الرملي", "1."};
    QTest::newRow("--version") << "--version" << "C"
                               << (version + QStringList{", made with Qavelund"});
    QTest::newRow("--version, Arabic") << "--version" << "ar_EG.UTF-8"
                                       << (version + QStringList{"صُنع بقافلوند"});
    QTest::newRow("--help") << "--help" << "C"
                            << QStringList{"Usage: book [OPTION]", "دفتر الساحل, by سلمى الرملي",
                                           "of 3 chapters", "--fresh"};
    QTest::newRow("--help, Arabic") << "--help" << "ar_EG.UTF-8"
                                    << QStringList{"«دفتر الساحل» تأليف سلمى الرملي",
                                                   "عدد فصوله 3", "--fresh"};
    // A mistake is told by the book's own name, and the help it points to is the book's.
    QTest::newRow("an unknown option") << "--bogus" << "C"
                                       << QStringList{"book: unknown option '--bogus'\n"
                                                      "Try 'book --help' for more information.\n"};
    QTest::newRow("an unknown option, Arabic")
        << "--bogus" << "ar_EG.UTF-8"
        << QStringList{"book: خيار غير معروف '--bogus'\nللمزيد من المعلومات: 'book --help'\n"};
}

// Without a display, the made program names the book it carries, never the twelve chapters of
// the book it was made from.
void TestMadeBook::saysItsOwnName() {
    QFETCH(QString, option);
    QFETCH(QString, locale);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    const QString made = dir.filePath("book");
    QProcess maker;
    maker.start(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund-make"),
                {QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/makebook"), "-o", made});
    QVERIFY(maker.waitForFinished(60000));
    QCOMPARE(maker.exitCode(), 0);
    QProcess book;
    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH"));
    env.insert("LANG", locale);
    book.setProcessEnvironment(env);
    book.start(made, {option});
    QVERIFY(book.waitForFinished(20000));
    const bool mistake = option == "--bogus";
    QCOMPARE(book.exitCode(), mistake ? 2 : 0);
    const QString out = QString::fromUtf8(mistake ? book.readAllStandardError()
                                                  : book.readAllStandardOutput());
    if (mistake)
        QCOMPARE(out, said.constFirst());
    for (const QString &words : said)
        QVERIFY2(out.contains(words), qPrintable(out));
    QVERIFY2(!out.contains("twelve") && !out.contains("اثنا عشر"), qPrintable(out));
}

QTEST_MAIN(TestMadeBook)
#include "tst_madebook.moc"
