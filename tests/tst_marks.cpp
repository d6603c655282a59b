// SPDX-License-Identifier: MIT
// The reader's marks off screen: found again in a chapter's new text by their quote and its
// context, kept when their words are gone; a document's positions as the marks count them;
// the Markdown of a known set of marks; and the real program writing the book's marks.

#include "reader/marksmarkdown.h"
#include "reader/readerstore.h"
#include "richtext/loading.h"
#include "richtext/textanchor.h"
#include "windows/markanchors.h"
#include "windows/marksexport.h"
#include "windows/workstore.h"
#include "content/package.h"
#include "content/staging.h"
#include "richtext/control/richedit.h"
#include "support/scratch.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

const QChar paragraph = QChar::ParagraphSeparator;
const QString harbour = QStringLiteral("كان الصباح هادئا في الميناء، والقوارب ترسو واحدا بعد الآخر.");
const QString grandmother = QStringLiteral("قالت الجدة إن البحر يحفظ أسرار من يحبه، ثم سكتت طويلا.");
const QString lighthouse = QStringLiteral("وفي المساء أضاءت المنارة طريق الصيادين العائدين.");
const QString quoted = QStringLiteral("البحر يحفظ أسرار من يحبه");

QString chapter(const QStringList &paragraphs) {
    return paragraphs.join(paragraph);
}

// The chapter titles of the book the program carries.
QStringList bookTitles() {
    WorkStore contents;
    contents.LoadFromData(lookupBlob(blob::contentsKind, blob::contentsName));
    QStringList titles;
    for (int i = 0; i < contents.count(); ++i)
        titles.append(contents.line(i));
    return titles;
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestMarks : public QObject {
    Q_OBJECT
private slots:
    void anchoring_data();
    void anchoring();
    void positionsAreTheDocumentsOwn_data();
    void positionsAreTheDocumentsOwn();
    void theBooksTextIsTheReaders();
    void aBookmarkQuotesItsLinesFirstWords();
    void markdownOfKnownMarks();
    void theProgramExportsTheBooksMarks();
    void anExportThatCannotBeWrittenSaysSo();
    void aMadeBookExportsItsOwnMarks();
};

// A highlight made on `quoted` in the first text, then anchored in the second: where it stands
// there (position -1: not found, so orphaned and kept as it was).
void TestMarks::anchoring_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("at"); // the highlight's position in `before`
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("expectedAt");
    QTest::addColumn<int>("expectedLength");

    const QString text = chapter({harbour, grandmother, lighthouse});
    const int at = int(text.indexOf(quoted));
    const int length = int(quoted.size());
    QTest::newRow("the same text") << text << at << length << text << at << length;

    const QString inserted =
        chapter({QStringLiteral("فقرة جديدة كتبها المؤلف في الطبعة الثانية."), text});
    QTest::newRow("a paragraph inserted before")
        << text << at << length << inserted << int(inserted.indexOf(quoted)) << length;

    const QString edited = chapter(
        {harbour, QStringLiteral("وقالت الجدة العجوز بصوت خافت: إن البحر يحفظ أسرار من يحبه، وابتسمت."),
         lighthouse});
    QTest::newRow("the sentence edited around the quote")
        << text << at << length << edited << int(edited.indexOf(quoted)) << length;

    // The same words, nearer the old position than the marked ones, in other words around.
    const QString repeated = chapter(
        {harbour, QStringLiteral("يقول المثل البحر يحفظ أسرار من يحبه كما يقول الصيادون."), grandmother,
         lighthouse});
    const int marked = int(repeated.indexOf(quoted, repeated.indexOf(grandmother)));
    QTest::newRow("the quote repeated elsewhere, the context decides")
        << text << at << length << repeated << marked << length;
    // The repeat standing exactly where the mark was: the position alone does not hold it.
    const QString inPlace = chapter({harbour, QStringLiteral("سمعناه مرة أن البحر يحفظ أسرار من يحبه دائما."),
                                     grandmother, lighthouse});
    const int inPlaceAt = int(inPlace.indexOf(quoted, inPlace.indexOf(grandmother)));
    QTest::newRow("the repeat where the mark stood")
        << text << at << length << inPlace << inPlaceAt << length;
    // Neither repeat keeps the whole context: the one that keeps more of it.
    const QString bothEdited = chapter(
        {harbour, QStringLiteral("في الحكاية: البحر يحفظ أسرار من يحبه وحده."),
         QStringLiteral("قالت الجدة إن البحر يحفظ أسرار من يحبه، ثم نامت."), lighthouse});
    QTest::newRow("the repeat that keeps more of the context")
        << text << at << length << bothEdited
        << int(bothEdited.indexOf(quoted, bothEdited.indexOf(QStringLiteral("قالت")))) << length;

    const QString vowelled = chapter(
        {harbour, QStringLiteral("قالت الجدة إن البَحْرَ يَحْفَظُ أَسْرارَ مَنْ يُحِبُّهُ، ثم سكتت طويلا."),
         lighthouse});
    const int vowelledAt = int(vowelled.indexOf(QStringLiteral("البَحْرَ")));
    QTest::newRow("diacritics added to the text")
        << text << at << length << vowelled << vowelledAt
        << int(vowelled.indexOf(QStringLiteral("،"), vowelledAt)) - vowelledAt;
    const QString vowelledQuote = QStringLiteral("البَحْرَ يَحْفَظُ أَسْرارَ مَنْ يُحِبُّهُ");
    const QString inserted2 = chapter({QStringLiteral("تمهيد."), text});
    QTest::newRow("diacritics taken out of the text")
        << vowelled << vowelledAt << int(vowelledQuote.size()) << inserted2
        << int(inserted2.indexOf(quoted)) << length;

    const QString gone = chapter(
        {harbour, QStringLiteral("قالت الجدة شيئا آخر لم يسمعه أحد، ثم سكتت طويلا."), lighthouse});
    QTest::newRow("the quote gone") << text << at << length << gone << -1 << 0;
    QTest::newRow("the text shorter than the mark's place")
        << text << at << length << harbour << -1 << 0;
}

void TestMarks::anchoring() {
    QFETCH(QString, before);
    QFETCH(int, at);
    QFETCH(int, length);
    QFETCH(QString, after);
    QFETCH(int, expectedAt);
    QFETCH(int, expectedLength);
    const Mark made = highlightOf(before, 3, at, length, 1, QStringLiteral("ملاحظة"));
    Mark other = highlightOf(before, 4, at, length, 0);
    QList<Mark> marks{made, other};

    const bool moved = anchorMarks(marks, 3, after);
    QCOMPARE(marks[1].position, other.position); // another chapter's mark stays as it was
    QCOMPARE(marks[1].orphaned, false);
    const Mark &now = marks[0];
    if (expectedAt < 0) {
        QVERIFY(now.orphaned);
        QVERIFY(moved);
        QCOMPARE(now.position, made.position);
        QCOMPARE(now.exact, made.exact);
        QCOMPARE(now.note, made.note);
        return;
    }
    QVERIFY(!now.orphaned);
    QCOMPARE(QStringView(after).sliced(now.position, now.length),
             QStringView(after).sliced(expectedAt, expectedLength));
    QCOMPARE(now.position, expectedAt);
    QCOMPARE(now.length, expectedLength);
    QCOMPARE(moved, expectedAt != at || expectedLength != length || before != after);
    // Moved onto its words as they stand, so the next opening finds them where they are.
    QVERIFY(!anchorMarks(marks, 3, after));
}

// The marks count positions as the view's cursor does: index i of the document's raw text is
// the character at position i, tables and their cells included.
void TestMarks::positionsAreTheDocumentsOwn_data() {
    QTest::addColumn<QString>("file");
    for (const char *name : {"pandoc-table.rtf", "nested-tables.rtf", "table-formats.rtf"})
        QTest::newRow(name) << QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/rtf/cases/") +
                                   QLatin1String(name);
}

void TestMarks::positionsAreTheDocumentsOwn() {
    QFETCH(QString, file);
    const std::unique_ptr<QTextDocument> document = loadDocument(file);
    const QString raw = document->toRawText();
    QCOMPARE(raw.size(), qsizetype(document->characterCount() - 1));
    QVERIFY(raw.contains(QChar(0xFDD0))); // a table frame's first position
    for (int i = 0; i < raw.size(); ++i)
        QCOMPARE(document->characterAt(i), raw[i]);
}

// The text the marks are anchored in off screen is the one the reader's view holds, chapter
// by chapter, staged and loaded as the reader loads it.
void TestMarks::theBooksTextIsTheReaders() {
    const support::Scratch scratch;
    RichEdit view;
    for (int n = 1; n <= bookTitles().size(); ++n) {
        const StagedUse staged(staged::chapterToShow(n));
        view.LoadFromData(staged.bytes());
        QCOMPARE(chapterTextOf(n), view.Text());
    }
}

void TestMarks::aBookmarkQuotesItsLinesFirstWords() {
    const QString line = QStringLiteral("وفي الصباح كان البحر هادئا والقوارب ترسو في الميناء واحدا بعد الآخر.");
    const QString text = chapter({harbour, line, grandmother});
    const int at = int(harbour.size()) + 1;
    const Mark bookmark = bookmarkOf(text, 2, at);
    QCOMPARE(bookmark.kind, Mark::Bookmark);
    QCOMPARE(bookmark.position, at);
    // At most 48 characters, cut after the last whole word.
    QCOMPARE(bookmark.exact, QStringLiteral("وفي الصباح كان البحر هادئا والقوارب ترسو في"));
    QCOMPARE(bookmark.length, int(bookmark.exact.size()));
    QCOMPARE(bookmark.prefix, harbour.right(31) + paragraph);
    QCOMPARE(bookmark.suffix, text.sliced(at + bookmark.length, markContext));
    // From an empty line (a table's frame, white space) the first words after it.
    const QString spaced = chapter({harbour, QString(), QStringLiteral(" \uFDD0 "), grandmother});
    const Mark below = bookmarkOf(spaced, 2, int(harbour.size()) + 1);
    QCOMPARE(below.position, int(spaced.indexOf(grandmother)));
    QCOMPARE(below.exact, QStringLiteral("قالت الجدة إن البحر يحفظ أسرار من يحبه، ثم سكتت"));
    // A short line is quoted whole, up to its end.
    QCOMPARE(bookmarkOf(chapter({QStringLiteral("الفصل الأول"), harbour}), 1, 0).exact,
             QStringLiteral("الفصل الأول"));
}

namespace {

Mark known(Mark::Kind kind, int chapter, int position, const QString &exact,
           const QString &note = {}, bool orphaned = false) {
    Mark mark;
    mark.id = newMarkId();
    mark.kind = kind;
    mark.chapter = chapter;
    mark.position = position;
    mark.length = int(exact.size());
    mark.exact = exact;
    mark.note = note;
    mark.orphaned = orphaned;
    return mark;
}

} // namespace

void TestMarks::markdownOfKnownMarks() {
    const QList<Mark> marks{
        known(Mark::Highlight, 2, 50, QStringLiteral("ضوء المنارة *الأول* [1] &amp;"),
              QStringLiteral("ملاحظة أولى\nسطر ثان")),
        known(Mark::Highlight, 1, 80, QStringLiteral("القوارب ترسو") + paragraph +
                                          QStringLiteral("- واحدا بعد الآخر")),
        known(Mark::Bookmark, 1, 0, QStringLiteral("كان الصباح هادئا")),
        known(Mark::Highlight, 3, 10, QStringLiteral("جملة حذفت"), QStringLiteral("لماذا؟"), true),
        known(Mark::Bookmark, 9, 0, QStringLiteral("فصل لم يعد")),
    };
    const QString expected = QStringLiteral(
        "# دفتر الساحل\n\n"
        "## الميناء\n\n"
        "- كان الصباح هادئا\n\n"
        "> القوارب ترسو\n>\n> \\- واحدا بعد الآخر\n\n"
        "## المنارة \\#2\n\n"
        "> ضوء المنارة \\*الأول\\* \\[1\\] \\&amp;\n\n"
        "ملاحظة أولى\n\nسطر ثان\n\n"
        "## علامات لم توجد في هذه الطبعة\n\n"
        "### العودة\n\n"
        "> جملة حذفت\n\n"
        "لماذا؟\n\n"
        "### الفصل 9\n\n"
        "- فصل لم يعد\n\n");
    const QString markdown = marksMarkdown(QStringLiteral("دفتر الساحل"),
                                           {QStringLiteral("الميناء"), QStringLiteral("المنارة #2"),
                                            QStringLiteral("العودة")},
                                           marks);
    QCOMPARE(markdown, expected);
    // A Markdown reader gives the book's words back as they were.
    QTextDocument read;
    read.setMarkdown(markdown);
    const QString text = read.toPlainText();
    for (const QString &words : {QStringLiteral("ضوء المنارة *الأول* [1] &amp;"),
                                 QStringLiteral("- واحدا بعد الآخر"),
                                 QStringLiteral("المنارة #2")})
        QVERIFY2(text.contains(words), qPrintable(text));
}

namespace {

// The real program, run with `arguments` in a configuration directory of its own.
struct Run {
    int code;
    QByteArray out;
    QByteArray err;
};

Run runProgram(const QString &config, const QStringList &arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QAVELUND_PROGRAM), arguments);
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return {-1, {}, {}};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

} // namespace

// Marks kept for the built-in book, one where a remade book moved it: the program, with no
// display, writes them anchored in the book's text.
void TestMarks::theProgramExportsTheBooksMarks() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString text = chapterTextOf(2);
    const qsizetype sentence = text.indexOf(QChar(u'.'), text.size() / 2) + 1;
    const qsizetype end = text.indexOf(QChar(u'.'), sentence + 20);
    QVERIFY(sentence > 0 && end > sentence);
    // Made in an edition with a paragraph fewer before it.
    Mark moved = highlightOf(text, 2, int(sentence), int(end - sentence), 1,
                             QStringLiteral("ملاحظة القارئ"));
    moved.position -= 37;
    const Mark bookmark = bookmarkOf(chapterTextOf(1), 1, 0);
    Mark lost = moved;
    lost.id = newMarkId();
    lost.exact = QStringLiteral("كلمات لم يكتبها أحد في هذا الكتاب");
    lost.length = int(lost.exact.size());
    {
        ReaderStore store = ReaderStore::open(BookIdentity{});
        store.setMarks({moved, bookmark, lost});
        QVERIFY(store.save());
    }

    const Run run = runProgram(config.path(), {QStringLiteral("--export-marks"), QStringLiteral("-")});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.code, 0);
    Mark found = moved;
    found.position += 37;
    found.exact = text.sliced(sentence, end - sentence);
    Mark orphaned = lost;
    orphaned.orphaned = true;
    const QString expected =
        marksMarkdown(QStringLiteral("Qavelund"), bookTitles(), {found, bookmark, orphaned});
    QCOMPARE(QString::fromUtf8(run.out), expected);
    QVERIFY(expected.contains(QStringLiteral("\n\nملاحظة القارئ\n\n")));

    // To a file: the same bytes, the file replaced whole, nothing left beside it.
    const QString file = config.filePath(QStringLiteral("marks.md"));
    writeFile(file, "older marks");
    QCOMPARE(runProgram(config.path(), {QStringLiteral("--export-marks"), file}).code, 0);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), run.out);
    QCOMPARE(QDir(config.path()).entryList(QDir::Files), QStringList{QStringLiteral("marks.md")});
}

// A name that is no file to write (a directory, under a file, in a folder that is not there,
// none) is said with the reason, exit code 1, and what stood there is left (a mistyped folder
// is not made); the option without its file is a mistake of the command line.
void TestMarks::anExportThatCannotBeWrittenSaysSo() {
    QTemporaryDir config;
    const QString plain = config.filePath(QStringLiteral("plain"));
    writeFile(plain, "kept");
    const QString gone = config.filePath(QStringLiteral("gone"));
    const std::pair<QString, QByteArray> targets[] = {
        {config.path(), ": Is a directory\n"},
        {plain + QStringLiteral("/marks.md"), ": Not a directory\n"},
        {gone + QStringLiteral("/marks.md"), ": No such file or directory\n"}};
    for (const auto &[target, why] : targets) {
        const Run run = runProgram(config.path(), {QStringLiteral("--export-marks"), target});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, "Qavelund: Cannot write " + QFile::encodeName(target) + why);
        QCOMPARE(run.out, QByteArray());
    }
    QVERIFY(!QFileInfo::exists(gone));
    QFile kept(plain);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));

    const Run empty = runProgram(config.path(), {QStringLiteral("--export-marks=")});
    QCOMPARE(empty.code, 1);
    QCOMPARE(empty.err, QByteArray("Qavelund: No file named to write the marks to\n"));
    const Run none = runProgram(config.path(), {QStringLiteral("--export-marks")});
    QCOMPARE(none.code, 2);
    QVERIFY2(none.err.startsWith("qavelund: option '--export-marks' needs a FILE\n"),
             none.err.constData());
}

// A book made by qavelund-make, a paragraph added before a mark its reader made in an earlier
// edition: its program exports the marks kept under its title and author, found in its text.
void TestMarks::aMadeBookExportsItsOwnMarks() {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("book"));
    QVERIFY(QProcess::execute(QStringLiteral("cp"),
                              {QStringLiteral("-r"),
                               QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/makebook"),
                               source}) == 0);
    QFile first(source + QStringLiteral("/chapters/01.txt"));
    QVERIFY(first.open(QIODevice::ReadOnly));
    QByteArray chapterOne = first.readAll();
    first.close();
    chapterOne.replace("يأتي الموج", "فقرة جديدة في هذه الطبعة.\n\nيأتي الموج");
    writeFile(first.fileName(), chapterOne);
    const QString program = dir.filePath(QStringLiteral("program"));
    QProcess maker;
    maker.start(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund-make"),
                {source, QStringLiteral("-o"), program});
    QVERIFY(maker.waitForFinished(120000));
    QCOMPARE(maker.exitCode(), 0);

    const QString config = dir.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    Mark shells = known(Mark::Highlight, 1, 60, QStringLiteral("ويجمعون الأصداف البيضاء"),
                        QStringLiteral("ملاحظة"));
    shells.prefix = QStringLiteral("على الحافة المبللة ");
    shells.suffix = QStringLiteral(" في سلال صغيرة.");
    const Mark gone = known(Mark::Highlight, 2, 10, QStringLiteral("كلمات ليست في الكتاب"));
    {
        ReaderStore store = ReaderStore::open(BookIdentity{false, QStringLiteral("دفتر الساحل"),
                                                           QStringLiteral("سلمى الرملي"),
                                                           QStringLiteral("00000001")});
        store.setMarks({gone, shells});
        QVERIFY(store.save());
    }
    QProcess book;
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    book.setProcessEnvironment(environment);
    book.start(program, {QStringLiteral("--export-marks"), QStringLiteral("-")});
    QVERIFY(book.waitForFinished(60000));
    QCOMPARE(book.readAllStandardError(), QByteArray());
    QCOMPARE(book.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(book.readAllStandardOutput()),
             QStringLiteral("# دفتر الساحل\n\n"
                            "## الفصل الأول: الموج\n\n"
                            "> ويجمعون الأصداف البيضاء\n\n"
                            "ملاحظة\n\n"
                            "## علامات لم توجد في هذه الطبعة\n\n"
                            "### الفصل الثاني: الشراع\n\n"
                            "> كلمات ليست في الكتاب\n\n"));
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"
