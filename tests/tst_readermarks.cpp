// SPDX-License-Identifier: MIT
// The reader's marks through its real windows on the find book: highlights (with a note) and
// bookmarks made by the keys and the text view's menu, drawn over the text in both views and
// kept across runs, listed, opened, removed and exported; find and copy over a highlight; and a
// book remade by qavelund-make with a paragraph before the mark, which still shows it on its
// words.

#include "gui/gui.h"
#include "gui/spanrect.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/notice.h"
#include "reader/palette.h"
#include "reader/readerstore.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/marks.h"
#include "windows/noteeditor.h"
#include "windows/readingview.h"
#include "windows/windowset.h"

#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <optional>

namespace {

const palette::Theme &theme() {
    return palette::themes.front();
}

// Runs fn on the first visible top-level widget of class T, once it shows (a dialog whose
// loop the code under test is in).
template <class T> void whenShown(std::function<void(T *)> fn) {
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fn] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *shown = qobject_cast<T *>(w);
            if (shown && shown->isVisible()) {
                poll->stop();
                poll->deleteLater();
                fn(shown);
                return;
            }
        }
    });
    poll->start(20);
}

// The share of the span's pixels drawn in the colour.
double shareOf(const RichEdit &edit, int start, int length, QRgb colour) {
    const QImage shot = edit.viewport()->grab().toImage();
    const QRect r = gui::spanRect(edit, start, length, 1).intersected(shot.rect());
    if (r.isEmpty())
        return 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return double(n) / (r.width() * r.height());
}

int positionOf(const QString &words) {
    return int(bookf->RichEdit1->Text().indexOf(words));
}

void select(const QString &words) {
    const int at = positionOf(words);
    QVERIFY2(at >= 0, qPrintable(words));
    bookf->RichEdit1->setFocus();
    bookf->RichEdit1->SetSelStart(at);
    bookf->RichEdit1->SetSelLength(int(words.size()));
}

const Mark *markOn(const QString &exact) {
    for (const Mark &m : bookf->marks.marks())
        if (m.exact == exact)
            return &m;
    return nullptr;
}

// The rows of the marks list: a group's title, then its rows indented by two spaces.
QStringList rowsOf(QTreeWidget *tree) {
    QStringList rows;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        rows << tree->topLevelItem(g)->text(0);
        for (int r = 0; r < tree->topLevelItem(g)->childCount(); ++r)
            rows << QStringLiteral("  ") + tree->topLevelItem(g)->child(r)->text(0);
    }
    return rows;
}

// The right-click menu's item, pressed with the mouse as a reader does.
void pressMenuItem(QMenu *menu, QAction *item) {
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(item->isVisible() && item->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
    QCoreApplication::processEvents();
}

// As the display delivers it, so the view's menu opens.
void rightClickAt(int position) {
    RichEdit *view = bookf->RichEdit1;
    QTextCursor at(view->document());
    at.setPosition(position);
    const QRect r = view->cursorRect(at);
    const QPoint point = view->viewport()->mapTo(view->window(), QPoint(r.center().x() - 3, r.center().y()));
    QTest::mouseClick(view->window()->windowHandle(), Qt::RightButton, {}, point);
}

const QString oliveTree = QString::fromUtf8("شجرة زيتون");
const QString oliveHarvest = QString::fromUtf8("حب زيتون");

} // namespace

class TestReaderMarks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void madeKeptAndDrawnAgain();
    void theMenuMakesAndTakesAway();
    void findAndCopyOverAHighlight();
    void drawnInTheReadingViewNeverInTheDocument();
    void theListOpensRemovesAndExports();
    void aStoreThatCannotBeWrittenIsTold();
    void aRemadeBookShowsTheMarkOnItsWords();
    // The two halves of the last, run by the made programs; skipped otherwise.
    void madeBookMarks();
    void madeBookShowsTheMark();

private:
    // A run of the program: its windows made, the reader shown on the store kept in m_config.
    void run();
    void open(int row);

    std::optional<gui::Session> m_session;
    std::optional<QTemporaryDir> m_configDir;
    QString m_config;
};

void TestReaderMarks::init() {
    const QByteArray given = qgetenv("QAVELUND_MARKS_CONFIG");
    if (!given.isEmpty()) {
        m_config = QString::fromLocal8Bit(given);
    } else {
        m_configDir.emplace();
        QVERIFY(m_configDir->isValid());
        m_config = m_configDir->path();
    }
}

void TestReaderMarks::cleanup() {
    m_session.reset();
    m_configDir.reset();
}

void TestReaderMarks::run() {
    m_session.reset();
    m_session.emplace();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

void TestReaderMarks::open(int row) {
    gui::clickRow(bookf->ListBox1, row);
    bookf->RichEdit1->setFocus();
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
}

// Ctrl+M in the colour used last, Ctrl+Shift+M with a note typed in Arabic and Latin in the
// program's own keyboard and another colour, Ctrl+B at the top line: all drawn; the program
// closed and run again shows them on the same words and lists them.
void TestReaderMarks::madeKeptAndDrawnAgain() {
    run();
    open(1);
    select(oliveTree);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(markOn(oliveTree));
    QCOMPARE(markOn(oliveTree)->colour, 0);

    QString typed;
    whenShown<NoteEditor>([&typed](NoteEditor *editor) {
        QVERIFY(editor->colourChoices[0]->isChecked()); // the colour used last
        QTest::keyClicks(editor->noteBox, "hgl"); // the Arabic layout's keys: ا ل م
        QTest::keyClick(editor->noteBox, Qt::Key_Shift, Qt::AltModifier);
        QTest::keyClicks(editor->noteBox, " ok");
        QTest::keyClick(editor->noteBox, Qt::Key_Shift, Qt::AltModifier); // the keyboard back
        typed = editor->noteBox->Text();
        editor->colourChoices[2]->click();
        QTest::keyClick(editor->noteBox, Qt::Key_Return);
    });
    select(oliveHarvest);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(typed, QString::fromUtf8("الم ok"));
    QVERIFY(markOn(oliveHarvest));
    QCOMPARE(markOn(oliveHarvest)->note, typed);
    QCOMPARE(markOn(oliveHarvest)->colour, 2);
    QTRY_VERIFY(bookf->isActiveWindow());

    bookf->RichEdit1->SetSelStart(0);
    gui::commandKey(bookf->RichEdit1, Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(bookf->marks.marks().size(), 3);

    // The selection elsewhere, so the marks alone colour their words.
    bookf->RichEdit1->SetSelStart(0);
    QVERIFY(shareOf(*bookf->RichEdit1, positionOf(oliveTree), int(oliveTree.size()),
                    theme().highlights[0]) > 0.3);
    QVERIFY(shareOf(*bookf->RichEdit1, positionOf(oliveHarvest), int(oliveHarvest.size()),
                    theme().highlights[2]) > 0.3);

    // The program closed and run again, its reader on the chapter it was left at.
    run();
    QVERIFY(positionOf(oliveTree) >= 0);
    QTRY_VERIFY(shareOf(*bookf->RichEdit1, positionOf(oliveTree), int(oliveTree.size()),
                        theme().highlights[0]) > 0.3);
    QVERIFY(shareOf(*bookf->RichEdit1, positionOf(oliveHarvest), int(oliveHarvest.size()),
                    theme().highlights[2]) > 0.3);
    const QList<TextHighlight> drawn = bookf->RichEdit1->Highlights();
    QCOMPARE(drawn.size(), 2);
    QVERIFY(!bookf->RichEdit1->NoteMarkRect(1).isEmpty());

    QStringList rows;
    whenShown<MarksList>([&rows](MarksList *list) {
        rows = rowsOf(list->tree);
        // A screen reader hears the list by its name, the row in focus by its text.
        QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(list->tree);
        QVERIFY(tree);
        QCOMPARE(tree->text(QAccessible::Name), QString::fromUtf8("علامات الكتاب"));
        QAccessibleInterface *row = tree->focusChild();
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), list->tree->currentItem()->text(0));
        QCOMPARE(QAccessible::queryAccessibleInterface(list->exportButton)->text(QAccessible::Name),
                 QString::fromUtf8("تصدير"));
        QTest::keyClick(list->tree, Qt::Key_Escape);
    });
    gui::commandKey(bookf->RichEdit1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[0], QString::fromUtf8("الزيتون في الحقل"));
    QVERIFY2(rows[1].startsWith(QString::fromUtf8("  علامة: ")), qPrintable(rows[1]));
    QVERIFY2(rows[2].contains(oliveTree), qPrintable(rows[2]));
    QVERIFY2(rows[3].contains(oliveHarvest) && rows[3].contains(typed), qPrintable(rows[3]));
}

// The text view's menu: a highlight of the selection, then over it its note edited and the
// highlight taken away; a colour chosen from it; a bookmark set and taken away at the top line.
void TestReaderMarks::theMenuMakesAndTakesAway() {
    run();
    open(1);
    select(oliveTree);
    rightClickAt(positionOf(oliveTree) + 2);
    QVERIFY(!bookf->N8->isVisible()); // no highlight under the pointer yet
    pressMenuItem(bookf->PopupMenu1, bookf->N5);
    QVERIFY(markOn(oliveTree));

    bookf->RichEdit1->SetSelStart(0);
    whenShown<NoteEditor>([](NoteEditor *editor) {
        QCOMPARE(editor->note(), QString());
        QTest::keyClicks(editor->noteBox, "hgl");
        QTest::keyClick(editor->noteBox, Qt::Key_Return);
    });
    rightClickAt(positionOf(oliveTree) + 2);
    pressMenuItem(bookf->PopupMenu1, bookf->N8);
    QCOMPARE(markOn(oliveTree)->note, QString::fromUtf8("الم"));
    QCOMPARE(ReaderStore::open(ownBookIdentity()).marks().size(), 1); // kept at once

    rightClickAt(positionOf(oliveTree) + 2);
    pressMenuItem(bookf->PopupMenu1, bookf->N9);
    QVERIFY(!markOn(oliveTree));
    QVERIFY(bookf->RichEdit1->Highlights().isEmpty());
    QCOMPARE(ReaderStore::open(ownBookIdentity()).marks().size(), 0);

    // A colour chosen from the menu's list is the one Ctrl+M takes next, this run and the next.
    select(oliveHarvest);
    rightClickAt(positionOf(oliveHarvest) + 2);
    QTRY_VERIFY(bookf->PopupMenu1->isVisible());
    QVERIFY(bookf->N6->actions().at(0)->isChecked());
    bookf->N6->actions().at(3)->trigger();
    bookf->PopupMenu1->close();
    QCOMPARE(markOn(oliveHarvest)->colour, 3);
    select(oliveTree);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(markOn(oliveTree)->colour, 3);
    QCOMPARE(ReaderStore::open(ownBookIdentity()).lastMarkColour(), 3);
    for (const QString &words : {oliveHarvest, oliveTree})
        bookf->marks.remove(markOn(words)->id);
    bookf->RichEdit1->SetSelStart(0);

    rightClickAt(positionOf(oliveTree) + 2);
    QCOMPARE(bookf->N4->text(), QString::fromUtf8("إضافة علامة"));
    pressMenuItem(bookf->PopupMenu1, bookf->N4);
    QCOMPARE(bookf->marks.marks().size(), 1);
    QCOMPARE(bookf->marks.marks().front().kind, Mark::Bookmark);
    rightClickAt(positionOf(oliveTree) + 2);
    QCOMPARE(bookf->N4->text(), QString::fromUtf8("إزالة العلامة"));
    pressMenuItem(bookf->PopupMenu1, bookf->N4);
    QVERIFY(bookf->marks.marks().isEmpty());
}

// The find box finds a word inside a highlight and selects it; the selection shows over the
// highlight, and the copy takes its words.
void TestReaderMarks::findAndCopyOverAHighlight() {
    run();
    open(1);
    select(oliveTree);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    bookf->RichEdit1->SetSelStart(0);
    bookf->Edit1->SetText(QString::fromUtf8("شجرة"));
    gui::click(bookf, bookf->hotSpot("Label4")->geometry().center());
    QCOMPARE(bookf->RichEdit1->SelStart(), positionOf(oliveTree));
    QCOMPARE(bookf->RichEdit1->SelLength(), 4);
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
    QVERIFY(shareOf(*bookf->RichEdit1, positionOf(oliveTree), 4, theme().selection) > 0.3);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bookf->N1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("شجرة"));
}

// F11's view draws the highlight too; the document, the one printed, carries none of it.
void TestReaderMarks::drawnInTheReadingViewNeverInTheDocument() {
    run();
    open(1);
    select(oliveTree);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    bookf->RichEdit1->SetSelStart(0);
    QTest::keyClick(bookf->RichEdit1, Qt::Key_F11);
    QTRY_VERIFY(bookf->readingView->isVisible() && bookf->RichEdit1->window() == bookf->readingView);
    QTRY_VERIFY(shareOf(*bookf->RichEdit1, positionOf(oliveTree), int(oliveTree.size()),
                        theme().highlights[0]) > 0.3);
    for (int p = positionOf(oliveTree); p < positionOf(oliveTree) + oliveTree.size(); ++p) {
        QTextCursor at(bookf->RichEdit1->document());
        at.setPosition(p + 1);
        QVERIFY(!at.charFormat().hasProperty(QTextFormat::BackgroundBrush));
    }
    // Ctrl+M works there as in the reader.
    select(oliveHarvest);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(markOn(oliveHarvest));
    bookf->readingView->leave();
}

// The list over the reader: Enter opens a mark of another chapter by the hit road (selected,
// a third down the view); an orphan stands apart and does not open; Delete asks and takes one
// away; "تصدير" writes the Markdown to the file chosen.
void TestReaderMarks::theListOpensRemovesAndExports() {
    {
        // A mark of an older edition whose words are gone from chapter 3.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
        ReaderStore store = ReaderStore::open(ownBookIdentity());
        Mark lost;
        lost.id = newMarkId();
        lost.chapter = 3;
        lost.position = 4;
        lost.length = 9;
        lost.exact = QString::fromUtf8("كلمة غائبة");
        lost.made = QDateTime::currentDateTimeUtc();
        store.setMarks({lost});
        QVERIFY(store.save());
    }
    run();
    open(2); // chapter 3: the orphan found missing
    open(7);
    // Its words stand many times in the chapter: the position decides.
    const int deepAt = bookf->RichEdit1->TextLength() * 3 / 4;
    const QString deep = bookf->RichEdit1->Text().mid(deepAt, 12);
    bookf->RichEdit1->SetSelStart(deepAt);
    bookf->RichEdit1->SetSelLength(int(deep.size()));
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    open(1);
    select(oliveTree);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(bookf->marks.marks().size(), 3);

    QStringList rows;
    bool orphanOpens = true;
    whenShown<MarksList>([&](MarksList *list) {
        rows = rowsOf(list->tree);
        QTreeWidgetItem *orphan = list->tree->topLevelItem(2)->child(0);
        list->tree->setCurrentItem(orphan);
        orphanOpens = list->openButton->isEnabled();
        list->tree->setCurrentItem(list->tree->topLevelItem(1)->child(0));
        QTest::keyClick(list->tree, Qt::Key_Return);
    });
    gui::commandKey(bookf->RichEdit1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], QString::fromUtf8("الزيتون في الحقل"));
    QCOMPARE(rows[2], QString::fromUtf8("حرف x"));
    QCOMPARE(rows[4], QString::fromUtf8("علامات لم توجد في هذه الطبعة"));
    QVERIFY2(rows[5].contains(QString::fromUtf8("كلمة غائبة")), qPrintable(rows[5]));
    QVERIFY(!orphanOpens);
    QTRY_VERIFY(bookf->isActiveWindow());
    // The mark of chapter 8 opened: selected, a third down the view.
    QTRY_COMPARE(bookf->RichEdit1->SelLength(), int(deep.size()));
    QCOMPARE(bookf->RichEdit1->SelStart(), deepAt);
    QTextCursor at(bookf->RichEdit1->document());
    at.setPosition(bookf->RichEdit1->SelStart());
    const int third = bookf->RichEdit1->viewport()->height() / 3;
    QVERIFY2(qAbs(bookf->RichEdit1->cursorRect(at).top() - third) <= bookf->RichEdit1->cursorRect(at).height(),
             qPrintable(QString::number(bookf->RichEdit1->cursorRect(at).top())));

    // Delete, the question answered yes (Enter): the orphan goes, from the store too.
    whenShown<MarksList>([](MarksList *list) {
        list->tree->setCurrentItem(list->tree->topLevelItem(2)->child(0));
        QTest::keyClick(list->tree, Qt::Key_Delete);
        QTest::keyClick(list->tree, Qt::Key_Escape);
    });
    gui::commandKey(bookf->RichEdit1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_session->boxes.texts(), QStringList{QString::fromUtf8("أتحذف هذه العلامة؟")});
    QCOMPARE(bookf->marks.marks().size(), 2);
    QCOMPARE(ReaderStore::open(ownBookIdentity()).marks().size(), 2);
    QTRY_VERIFY(bookf->isActiveWindow());

    // The export to the file chosen in the dialog.
    const QString file = m_config + QStringLiteral("/marks.md");
    QString status;
    whenShown<MarksList>([&](MarksList *list) {
        whenShown<QFileDialog>([&](QFileDialog *dialog) {
            QLineEdit *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(file);
            QTest::keyClick(name, Qt::Key_Return);
        });
        list->exportButton->click();
        status = list->status->text();
        list->reject();
    });
    gui::commandKey(bookf->RichEdit1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString markdown = QString::fromUtf8(written.readAll());
    QVERIFY2(markdown.contains(oliveTree) && markdown.contains(deep.simplified()) &&
                 markdown.contains(QString::fromUtf8("الزيتون في الحقل")),
             qPrintable(markdown));
    QVERIFY(markdown.indexOf(oliveTree) < markdown.lastIndexOf(deep.simplified()));
    QVERIFY2(status.contains(QStringLiteral("marks.md")), qPrintable(status));
}

// A store that cannot be written (a directory stands at its name): the highlight is drawn all
// the same, and the reader is told it is not kept.
void TestReaderMarks::aStoreThatCannotBeWrittenIsTold() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config));
    QVERIFY(QDir().mkpath(ReaderStore::fileOf(ownBookIdentity())));
    run();
    open(1);
    select(oliveTree);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(markOn(oliveTree));
    QVERIFY2(bookf->notice->isVisible() &&
                 bookf->notice->text().startsWith(QString::fromUtf8("تعذّر حفظ العلامات")),
             qPrintable(bookf->notice->text()));
}

namespace {

const QString waves = QString::fromUtf8("خطوطاً دقيقة");

// The fixture book laid out for qavelund-make in dir, a paragraph put before the marked one
// when `inserted`.
void layOutBook(const QString &dir, bool inserted) {
    const QString from = QStringLiteral(QAVELUND_SOURCE_DIR "/tests/fixtures/makebook");
    for (const QString &sub : {QStringLiteral("chapters"), QStringLiteral("pages")})
        QVERIFY(QDir().mkpath(dir + u'/' + sub));
    for (const QString &name : {QStringLiteral("book.ini"), QStringLiteral("toc.txt"),
                                QStringLiteral("chapters/02.txt"), QStringLiteral("chapters/03.rtf"),
                                QStringLiteral("pages/1.htm"), QStringLiteral("pages/2.htm"),
                                QStringLiteral("pages/3.htm")})
        QVERIFY(QFile::copy(from + u'/' + name, dir + u'/' + name));
    QFile chapter(from + QStringLiteral("/chapters/01.txt"));
    QVERIFY(chapter.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(chapter.readAll());
    if (inserted) {
        const qsizetype para = text.indexOf(QString::fromUtf8("يأتي الموج"));
        QVERIFY(para > 0);
        text.insert(para, QString::fromUtf8("فقرة جديدة كتبها المؤلف في الطبعة الثانية، وفيها "
                                            "خطوط أخرى على رمل آخر.\n\n"));
    }
    QFile out(dir + QStringLiteral("/chapters/01.txt"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
}

// This suite made into a program carrying the book in dir.
void make(const QString &dir, const QString &program) {
    QProcess maker;
    maker.start(QStringLiteral(QAVELUND_BINARY_DIR "/qavelund-make"),
                {dir, QStringLiteral("--program"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("-o"), program});
    QVERIFY(maker.waitForFinished(120000));
    QVERIFY2(maker.exitCode() == 0, maker.readAllStandardError().constData());
}

// Runs one test function of the made program on the store in config.
void runMade(const QString &program, const char *function, const QString &config) {
    QProcess made;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QAVELUND_MARKS_CONFIG"), config);
    made.setProcessEnvironment(env);
    made.setProcessChannelMode(QProcess::MergedChannels);
    made.start(program, {QString::fromLatin1(function)});
    QVERIFY(made.waitForFinished(120000));
    const QByteArray said = made.readAll();
    QVERIFY2(made.exitCode() == 0 && said.contains(QByteArray("PASS   : TestReaderMarks::") + function),
             said.constData());
}

} // namespace

// The first edition marks words of its first chapter; the second, made again with a paragraph
// before them, shows the mark on the same words, and keeps it there.
void TestReaderMarks::aRemadeBookShowsTheMarkOnItsWords() {
    if (!qEnvironmentVariableIsEmpty("QAVELUND_MARKS_CONFIG"))
        QSKIP("run by the made program");
    QTemporaryDir work;
    QVERIFY(work.isValid());
    layOutBook(work.filePath("first"), false);
    layOutBook(work.filePath("second"), true);
    make(work.filePath("first"), work.filePath("first-edition"));
    make(work.filePath("second"), work.filePath("second-edition"));
    runMade(work.filePath("first-edition"), "madeBookMarks", m_config);
    runMade(work.filePath("second-edition"), "madeBookShowsTheMark", m_config);
}

void TestReaderMarks::madeBookMarks() {
    if (qEnvironmentVariableIsEmpty("QAVELUND_MARKS_CONFIG"))
        QSKIP("the half of a made book's run");
    run();
    open(0);
    select(waves);
    gui::commandKey(bookf->RichEdit1, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(markOn(waves));
}

void TestReaderMarks::madeBookShowsTheMark() {
    if (qEnvironmentVariableIsEmpty("QAVELUND_MARKS_CONFIG"))
        QSKIP("the half of a made book's run");
    run();
    QVERIFY(positionOf(QString::fromUtf8("فقرة جديدة")) >= 0); // the second edition, kept place
    bookf->RichEdit1->SetSelStart(0);
    const Mark *mark = markOn(waves);
    QVERIFY(mark);
    QVERIFY(!mark->orphaned);
    QCOMPARE(mark->position, positionOf(waves));
    QTRY_VERIFY(shareOf(*bookf->RichEdit1, positionOf(waves), int(waves.size()),
                        theme().highlights[0]) > 0.3);
    QCOMPARE(ReaderStore::open(ownBookIdentity()).marks().front().position, positionOf(waves));
}

QTEST_MAIN(TestReaderMarks)
#include "tst_readermarks.moc"
