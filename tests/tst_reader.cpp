// SPDX-License-Identifier: MIT
// The reader on a book of controlled text: opening chapters from the list, the show with the
// search's hand-off, the find from both triggers, copy, the failures, and the program's
// keyboard in the find box.

#include "content/package.h"
#include "content/staging.h"
#include "gui/findbook.h"
#include "gui/gui.h"
#include "gui/themes.h"
#include "platform/application.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "platform/picture.h"
#include "reader/palette.h"
#include "reader/readerstore.h"
#include "richtext/control/richedit.h"
#include "support/player.h"
#include "windows/book.h"
#include "windows/readingview.h"
#include "windows/search.h"
#include "windows/textwarmup.h"
#include "windows/windowset.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QSignalSpy>
#include <X11/keysym.h>
#include <optional>

namespace {

const QString noResults = QStringLiteral("ليس هناك نتائج للبحث");

// The first line of each chapter of the find book: its heading.
const QStringList headings{
    "aaaa",         "الفصل الثاني", "الفصل الثالث", "Chapter four",
    "الفصل الخامس", "الفصل السادس", "الفصل السابع", "الفصل الثامن",
};

// Counts the presses of one key that reach a control.
class KeyPresses : public QObject {
public:
    KeyPresses(QWidget *control, int key) : m_key(key) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++count;
        return false;
    }

private:
    int m_key;
};

QString selected() {
    return bookf->RichEdit1->textCursor().selectedText();
}

// The find row's quiet line, and what it says when a find starts over.
const QLabel *findNotice() {
    return bookf->findChild<QLabel *>(QStringLiteral("FindNotice"));
}
const QString startedOver = QStringLiteral("عاد البحث إلى أول الفصل");

// The height of the line holding the position, as laid out in the view.
int lineHeight(int position) {
    QTextCursor at(bookf->RichEdit1->document());
    at.setPosition(position);
    return bookf->RichEdit1->cursorRect(at).height();
}

void sizeKey(const QString &action) {
    RichEdit *view = bookf->RichEdit1;
    if (action.startsWith("wheel")) {
        const QPoint at = view->viewport()->rect().center();
        const int delta = action.endsWith('+') ? 120 : -120;
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, {0, delta}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        return;
    }
    // Ctrl++ as the keyboard types it, Shift+= with Ctrl held, through the display.
    if (action == "+") {
        QTRY_COMPARE(QApplication::activeWindow(), bookf);
        QSignalSpy stepped(view, &RichEdit::sizeStepChanged);
        player::chord({XK_Control_L, XK_Shift_L, XK_equal});
        QTRY_COMPARE(stepped.size(), 1);
        return;
    }
    const Qt::Key key = action == "="   ? Qt::Key_Equal
                        : action == "-" ? Qt::Key_Minus
                                        : Qt::Key_0;
    gui::commandKey(view, key, Qt::ControlModifier);
}

} // namespace

class TestReader : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void thePaperRowIsTodaysColours();
    void aThemeRowChangesEveryColourDrawn();
    void theThemeKeptIsDrawn();
    void aRowOpensItsChapterFromTheBeginning_data();
    void aRowOpensItsChapterFromTheBeginning();
    void theArrowKeysOpenEachChapter();
    void aRowSetFromCodeOpensNothing();
    void aChapterThatCannotBeStaged();
    void aDirectoryReplacedAfterStagingChangesNothingShown();
    void theShowBeforeAnyHit();
    void anEmptyFirstShowingHoldsAHint();
    void theShowAppliesTheHandOff();
    void theTextWarmUpLeavesTheReaderAlone();

    void findWalks_data();
    void findWalks();
    void everyFormInTheReader();
    void searchTheBookFromTheText_data();
    void searchTheBookFromTheText();
    void findStartsOver_data();
    void findStartsOver();
    void aHitStandsAThirdDown_data();
    void aHitStandsAThirdDown();
    void findTriggers_data();
    void findTriggers();
    void aCaretOnlyClickRestartsAtTheBeginning();
    void findInAnEmptyView();
    void otherKeysDoNotFind();

    void textSize_data();
    void textSize();

    void placeKept_data();
    void placeKept();
    void aHitBeforeTheFirstShowGoesBeforeThePlace();
    void theFindsChoicesAreKept();

    void copy_data();
    void copy();
    void theFindBoxTypesArabicFromLatinKeys();

private:
    void open(int row);
    void find();
    // Leaves the program (the windows go) and starts it again with the configuration directory
    // given, optionally putting bytes (or, for "<dir>", a directory) where the place file goes
    // between the runs; shows the reader unless told not to.
    void nextRun(const QString &config, ReaderStart start, const QByteArray &file = {},
                 bool show = true);

    std::optional<gui::Session> m_session;
};

void TestReader::init() {
    m_session.emplace();
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

void TestReader::cleanup() {
    m_session.reset();
}

void TestReader::nextRun(const QString &config, ReaderStart start, const QByteArray &file,
                         bool show) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    m_session.reset();
    // A file named "old:" is the place file of the programs before the stores, the store gone.
    const QString store = ReaderStore::fileOf(ownBookIdentity());
    const bool old = file.startsWith("old:");
    const QString path = old ? config + QStringLiteral("/qavelund/place") : store;
    if (old)
        QVERIFY(QFile::remove(store));
    if (file == "<dir>") {
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path));
    } else if (!file.isEmpty()) {
        QFile place(path);
        QVERIFY(place.open(QIODevice::WriteOnly));
        place.write(old ? file.mid(4) : file);
    }
    m_session.emplace();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    createWindows(m_session->app, start);
    QCOMPARE(bookf->RichEdit1->TextLength(), 0); // nothing is loaded before the reader shows
    if (!show)
        return;
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

// The paper row draws the reader as it was drawn before the palette: the surfaces' paper, and
// the text, frame and selection in the desktop's own colours.
void TestReader::thePaperRowIsTodaysColours() {
    const palette::Theme &paper = palette::themes.front();
    const QPalette desktop = QApplication::palette();
    QCOMPARE(paper.paper, palette::Rgb(0xFFFFEC));
    QCOMPARE(paper.ink, desktop.color(QPalette::Text).rgb() & 0xFFFFFF);
    QCOMPARE(paper.ink, desktop.color(QPalette::WindowText).rgb() & 0xFFFFFF);
    QCOMPARE(paper.selection, desktop.color(QPalette::Highlight).rgb() & 0xFFFFFF);
    QCOMPARE(paper.selectedInk, desktop.color(QPalette::HighlightedText).rgb() & 0xFFFFFF);
    QColor placeholder = QColor::fromRgb(paper.ink);
    placeholder.setAlpha(128);
    QCOMPARE(desktop.color(QPalette::PlaceholderText), placeholder);
    QVERIFY(!paper.headings); // the chapters' own colours
}

// Drawn in another row, the reader's surfaces show none of the paper row's paper, the chapter
// is drawn in the row's ink and headings, the selection and the read-aloud mark in its own;
// the document, the one printed, keeps the chapter's colours. Back on the paper row, all is
// as it was.
void TestReader::aThemeRowChangesEveryColourDrawn() {
    const palette::Theme &paper = palette::themes.front();
    open(1);
    RichEdit *view = bookf->RichEdit1;
    const QByteArray before = view->document()->toHtml().toUtf8();
    const QColor heading =
        view->document()->firstBlock().begin().fragment().charFormat().foreground().color();
    const QList<QWidget *> surfaces{view->viewport(), bookf->ListBox1, bookf->Edit1};
    for (QWidget *surface : surfaces)
        QVERIFY(gui::pixelsOf(surface, paper.paper) > 0);

    bookf->applyTheme(gui::dusk);
    for (QWidget *surface : surfaces) {
        QCOMPARE(gui::pixelsOf(surface, paper.paper), 0);
        QVERIFY(gui::pixelsOf(surface, gui::dusk.paper) > 0);
    }
    QVERIFY(gui::pixelsOf(view->viewport(), gui::dusk.paper) > 0);
    QVERIFY(gui::pixelsOf(view->viewport(), gui::dusk.ink) > 0);
    QVERIFY(gui::pixelsOf(view->viewport(), *gui::dusk.headings) > 0);
    QCOMPARE(gui::pixelsOf(view->viewport(), heading.rgb() & 0xFFFFFF), 0);
    QCOMPARE(view->document()->toHtml().toUtf8(), before);
    // The selection while the view has the focus.
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    view->SetSelStart(0);
    view->SetSelLength(40);
    QTRY_VERIFY(gui::pixelsOf(view->viewport(), gui::dusk.selection) > 0);
    QCOMPARE(gui::pixelsOf(view->viewport(), paper.selection), 0);
    // The cover of the hit walk's arrows, and a hot-spot's focus mark.
    QWidget *cover = bookf->findChild<QWidget *>("Shape1");
    QVERIFY(cover && cover->isVisible());
    QCOMPARE(gui::pixelsOf(cover, paper.paper), 0);
    QVERIFY(gui::pixelsOf(cover, gui::dusk.paper) > 0);
    HotSpot *find = bookf->hotSpot("Label4");
    find->setFocus();
    QTRY_VERIFY(find->hasFocus());
    QVERIFY(gui::pixelsOf(find, gui::dusk.focusOuter) > 0);
    QVERIFY(gui::pixelsOf(find, gui::dusk.focusInner) > 0);
    QCOMPARE(gui::pixelsOf(find, paper.focusOuter), 0);
    // The chapter opened next is drawn in the row too.
    open(2);
    QCOMPARE(gui::pixelsOf(view->viewport(), paper.paper), 0);
    QVERIFY(gui::pixelsOf(view->viewport(), *gui::dusk.headings) > 0);

    bookf->applyTheme(paper);
    for (QWidget *surface : surfaces)
        QCOMPARE(gui::pixelsOf(surface, gui::dusk.paper), 0);
    QCOMPARE(gui::pixelsOf(view->viewport(), *gui::dusk.headings), 0);
    QVERIFY(gui::pixelsOf(view->viewport(), heading.rgb() & 0xFFFFFF) > 0);
}

// The store's theme is the one the first showing draws in; one the palette does not hold is
// drawn in the first row.
void TestReader::theThemeKeptIsDrawn() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    open(1);
    for (const QString &name : {QStringLiteral("a theme of a later version"),
                                QString::fromUtf16(palette::themes.front().name)}) {
        m_session.reset();
        ReaderStore store = ReaderStore::open(ownBookIdentity());
        store.setTheme(name);
        QVERIFY(store.save());
        nextRun(config.path(), ReaderStart::LastPlace);
        QCOMPARE(bookf->RichEdit1->palette().color(QPalette::Base).rgb() & 0xFFFFFF,
                 palette::themes.front().paper);
        QCOMPARE(ReaderStore::open(ownBookIdentity()).theme(), name);
    }
}

void TestReader::open(int row) {
    gui::clickRow(bookf->ListBox1, row);
}

void TestReader::find() {
    gui::click(bookf, bookf->hotSpot("Label4")->geometry().center());
}

void TestReader::aRowOpensItsChapterFromTheBeginning_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("row 3: chapter 4") << 3;
    QTest::newRow("row 0: chapter 1") << 0;
    QTest::newRow("row 7: the last chapter") << 7;
}

// Another chapter is on show, scrolled down, with text in the find box.
void TestReader::aRowOpensItsChapterFromTheBeginning() {
    QFETCH(int, row);
    open(row == 7 ? 6 : 7);
    bookf->RichEdit1->SetSelStart(bookf->RichEdit1->TextLength());
    bookf->RichEdit1->ScrollCaret();
    bookf->Edit1->SetText("x");
    bookf->ListBox1->setFocus();

    open(row);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[row]);
    QCOMPARE(bookf->RichEdit1->SelStart(), 0);
    QCOMPARE(bookf->RichEdit1->SelLength(), 0);
    QCOMPARE(bookf->RichEdit1->verticalScrollBar()->value(), 0);
    QCOMPARE(bookf->ListBox1->ItemIndex(), row);
    QVERIFY(bookf->ListBox1->hasFocus());
    QCOMPARE(bookf->Edit1->Text(), "x");
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestReader::theArrowKeysOpenEachChapter() {
    open(0);
    for (int row = 1; row < headings.size(); ++row) {
        QTest::keyClick(bookf->ListBox1, Qt::Key_Down);
        QCOMPARE(bookf->RichEdit1->Line(0), headings[row]);
    }
    QTest::keyClick(bookf->ListBox1, Qt::Key_Up);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[6]);
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
}

void TestReader::aRowSetFromCodeOpensNothing() {
    open(1);
    bookf->ListBox1->MarkRow(3);
    QCOMPARE(bookf->ListBox1->ItemIndex(), 3);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[1]);
}

// The error box; the text view keeps its chapter, the list the new row.
void TestReader::aChapterThatCannotBeStaged() {
    open(1);
    m_session->scratch.block(QStringLiteral("5.rtf"));
    open(3);
    QCOMPARE(m_session->boxes.texts(),
             QStringList{"Cannot create file " + m_session->scratch.path("5.rtf") + "."});
    QCOMPARE(m_session->boxes.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[1]);
    QCOMPARE(bookf->ListBox1->ItemIndex(), 3);
}

// No row marked, the find box emptied, the text view focused with its chapter and caret.
// Another user renames the scratch directory away once the reader has staged into it, and puts
// one of theirs in its place with a chapter and a picture at the staged names: the reader shows
// the book's chapter and its own picture, as staged into the directory the program holds.
void TestReader::aDirectoryReplacedAfterStagingChangesNothingShown() {
    const QImage picture = bookf->Image1->pixmap().toImage();
    const QString away = m_session->scratch.replaceDirectory(
        {{"5.rtf", "{\\rtf1 the planted chapter}"},
         {"4.jpg", lookupBlob("jpg", "image1").toByteArray()}});
    QVERIFY(!away.isEmpty());
    open(3);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[3]);
    bookf->hide();
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
    QCOMPARE(bookf->Image1->pixmap().toImage(), picture);
    QVERIFY(!QFile::exists(away + "/5.rtf")); // the chapter's file went where it was made
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// The first showing without a chapter: a hint in the quiet ink drawn in the pane, while the
// document, the find and copy hold nothing; once a chapter has been shown it is gone, even from
// a view emptied again.
void TestReader::anEmptyFirstShowingHoldsAHint() {
    RichEdit *view = bookf->RichEdit1;
    const palette::Theme &theme = palette::themes.front();
    bookf->ListBox1->setFocus(); // no caret drawn in the pane
    // The pane's pixels other than its paper.
    auto inked = [view, &theme] {
        const QImage pane = view->viewport()->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < pane.height(); ++y)
            for (int x = 0; x < pane.width(); ++x)
                colours.insert(pane.pixel(x, y) & 0xFFFFFF);
        colours.remove(theme.paper);
        return colours;
    };
    QCOMPARE(view->document()->toPlainText(), QString());
    QVERIFY(inked().contains(palette::quietInk(theme)));
    view->selectAll(); // what copy would take
    QCOMPARE(view->textCursor().selectedText(), QString());
    bookf->Edit1->SetText(QStringLiteral("فصلًا"));
    find();
    QCOMPARE(m_session->boxes.texts(), QStringList{noResults});

    open(1);
    QVERIFY(!view->document()->isEmpty());
    bookf->ListBox1->setFocus();
    view->SetText(QString());
    QTRY_VERIFY(inked().isEmpty());
}

void TestReader::theShowBeforeAnyHit() {
    open(2);
    bookf->RichEdit1->SetSelStart(5);
    bookf->RichEdit1->SetSelLength(3);
    bookf->Edit1->SetText("abc");
    bookf->hide();
    bookf->Show();
    QCOMPARE(bookf->size(), QSize(800, 600));
    QCOMPARE(bookf->Edit1->Text(), "");
    QCOMPARE(bookf->ListBox1->ItemIndex(), -1);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[2]);
    QCOMPARE(bookf->RichEdit1->SelStart(), 5);
    QCOMPARE(bookf->RichEdit1->SelLength(), 0);
    QCOMPARE(bookf->focusWidget(), bookf->RichEdit1);
}

// After a hit in chapter 7 has been opened: row 6 marked and the hit's length selected from
// the selection start, whatever chapter the text view holds; the chapter is not opened again.
void TestReader::theShowAppliesTheHandOff() {
    searchf->Show();
    searchf->Edit1->SetText(QStringLiteral("السابع"));
    searchf->hotSpot("Label4")->click();
    int row = 0;
    while (row < searchf->ListBox1->count() && SearchHits[row].HitChapter != 7)
        ++row;
    QVERIFY(row < searchf->ListBox1->count());
    gui::doubleClickRow(searchf->ListBox1, row);
    QCOMPARE(searchf->lastHit().HitChapter, 7);
    searchf->hide();
    open(1);
    bookf->RichEdit1->SetSelStart(4);
    bookf->hide();
    bookf->Show();
    QCOMPARE(bookf->ListBox1->ItemIndex(), 6);
    QCOMPARE(bookf->RichEdit1->Line(0), headings[1]);
    QCOMPARE(bookf->RichEdit1->SelStart(), 4);
    QCOMPARE(bookf->RichEdit1->SelLength(), SearchHits[row].HitLength);
    QCOMPARE(bookf->focusWidget(), bookf->RichEdit1);
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
}

// The warm-up before the first chapter shows nothing, stages nothing and keeps the view's
// document, selection and scroll as they were, at a text size of its own as at the book's.
void TestReader::theTextWarmUpLeavesTheReaderAlone() {
    RichEdit *view = bookf->RichEdit1;
    open(7);
    view->ZoomBy(2);
    view->SetSelStart(40);
    view->SetSelLength(25);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    const QTextDocument *document = view->document();
    const QString text = view->Text();
    const int scroll = view->verticalScrollBar()->value();
    const QStringList scratch = QDir(m_session->scratch.dir()).entryList(QDir::Files);
    const QImage shown = bookf->grab().toImage();

    warmUpText(*view);
    QCOMPARE(view->document(), document);
    QCOMPARE(view->Text(), text);
    QCOMPARE(view->SelStart(), 40);
    QCOMPARE(view->SelLength(), 25);
    QCOMPARE(view->verticalScrollBar()->value(), scroll);
    QCOMPARE(QDir(m_session->scratch.dir()).entryList(QDir::Files), scratch);
    QCOMPARE(bookf->grab().toImage(), shown);
}

void TestReader::findWalks_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("matches"); // what each find selects, in order
    QTest::addColumn<bool>("wholeWords");
    QTest::newRow("aa in aaaa: 0, then 2") << 0 << "aa" << QStringList{"aa", "aa"} << false;
    QTest::newRow("a word three times")
        << 1 << "زيتون" << QStringList{"زيتون", "زيتون", "زيتون"} << false;
    QTest::newRow("found through its diacritics") << 2 << "الريح" << QStringList{"الرِّيحُ"} << false;
    // The chapter's ر bears kasra then shadda: typed marks in either order, or some of them.
    const QStringList wind{QString::fromUtf8("الرِّيحُ")};
    QTest::newRow("marks typed as they stand")
        << 2 << QString::fromUtf8("الر\u0650\u0651يح") << wind << false;
    QTest::newRow("marks typed the other way round")
        << 2 << QString::fromUtf8("الر\u0651\u0650يح") << wind << false;
    QTest::newRow("a shadda alone") << 2 << QString::fromUtf8("الر\u0651يح") << wind << false;
    QTest::newRow("a mark the word lacks")
        << 2 << QString::fromUtf8("الر\u064Eيح") << QStringList{} << false;
    QTest::newRow("a bare alef finds أ") << 2 << "احمد" << QStringList{"أحمد"} << false;
    QTest::newRow("a bare alef finds إ") << 2 << "ابراهيم" << QStringList{"إبراهيم"} << false;
    QTest::newRow("a typed أ does not find ا") << 2 << "أمل" << QStringList{} << false;
    QTest::newRow("case: Salt") << 3 << "Salt" << QStringList{"Salt"} << false;
    QTest::newRow("case: SALT") << 3 << "SALT" << QStringList{} << false;
    QTest::newRow("inside a longer word") << 3 << "water" << QStringList{"water"} << false;
    QTest::newRow("salt inside saltwater only") << 3 << "salt" << QStringList{"salt"} << false;
    QTest::newRow("an empty find text") << 3 << "" << QStringList{} << false;
    // Whole words: the word alone or with the letters attached to it, never inside another.
    QTest::newRow("whole words: the rain, not the hammer")
        << 5 << "المطر" << QStringList{"المطر", "المطرُ"} << true;
    QTest::newRow("anywhere: the hammer too")
        << 5 << "المطر" << QStringList{"المطر", "المطر", "المطرُ"} << false;
    QTest::newRow("whole words: water not in saltwater") << 3 << "water" << QStringList{} << true;
    QTest::newRow("whole words: Salt alone") << 3 << "Salt" << QStringList{"Salt"} << true;
}

// The reader's find for every form of a word selects each whole word in turn, then the first
// again; whole words or not, the same.
void TestReader::everyFormInTheReader() {
    open(5);
    QTest::mouseClick(bookf->CheckBox2, Qt::LeftButton);
    QVERIFY(bookf->CheckBox2->isChecked());
    bookf->Edit1->SetText("كتاب");
    for (const char *form : {"الكتاب", "كتابها", "الكتابين", "كتابة", "الكتاب"}) {
        find();
        QCOMPARE(selected(), QString::fromUtf8(form));
    }
    QTest::mouseClick(bookf->CheckBox1, Qt::LeftButton);
    find();
    QCOMPARE(selected(), "كتابها");
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestReader::searchTheBookFromTheText_data() {
    QTest::addColumn<int>("start");  // the selection in chapter 2's text, from its "زيتون"
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("readingView");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::newRow("the selection") << 0 << 5 << false << "زيتون" << 4;
    QTest::newRow("the word under the caret") << 2 << 0 << false << "زيتون" << 4;
    QTest::newRow("from the reading view") << 2 << 0 << true << "زيتون" << 4;
    QTest::newRow("a selection of two words") << -5 << 10 << false << "شجرة زيتون" << 1;
}

// Ctrl+Shift+F in the text, in the reader or in the reading view, shows the whole-book search
// beside the reader with the selection, or the word the caret stands in, typed in and searched.
void TestReader::searchTheBookFromTheText() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, readingView);
    QFETCH(QString, typed);
    QFETCH(int, rows);
    open(1);
    const int word = int(bookf->RichEdit1->toPlainText().indexOf(QStringLiteral("زيتون")));
    bookf->RichEdit1->setFocus();
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
    if (readingView) {
        QTest::keyClick(bookf->RichEdit1, Qt::Key_F11);
        QTRY_VERIFY(bookf->readingView->isActive());
    }
    bookf->RichEdit1->SetSelStart(word + start);
    bookf->RichEdit1->SetSelLength(length);
    QTest::keyClick(bookf->RichEdit1, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(searchf->isVisible());
    QVERIFY(!bookf->readingView->isActive());
    QCOMPARE(searchf->Edit1->Text(), typed);
    QTRY_COMPARE(searchf->ListBox1->count(), rows);
    QVERIFY(bookf->isVisible());
    QVERIFY(m_session->boxes.seen.isEmpty());
}

// Each find selects the next match after the one before; past the last, the find starts over at
// the first. A text the chapter lacks shows the message at every find and changes nothing.
void TestReader::findWalks() {
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QStringList, matches);
    QFETCH(bool, wholeWords);
    open(row);
    if (wholeWords)
        QTest::mouseClick(bookf->CheckBox1, Qt::LeftButton);
    QCOMPARE(bookf->CheckBox1->isChecked(), wholeWords);
    bookf->Edit1->SetText(text);
    const QString plain = bookf->RichEdit1->toPlainText();
    int from = 0;
    QList<int> starts;
    for (const QString &match : matches) {
        find();
        const int at = int(plain.indexOf(match, from));
        QCOMPARE(bookf->RichEdit1->SelStart(), at);
        QCOMPARE(bookf->RichEdit1->SelLength(), int(match.size()));
        QCOMPARE(selected(), match);
        QVERIFY(bookf->RichEdit1->hasFocus());
        QVERIFY(!findNotice()->isVisible());
        starts << at;
        from = at + int(match.size());
    }
    if (row == 0)
        QCOMPARE(bookf->RichEdit1->SelStart(), 2);
    QVERIFY(m_session->boxes.seen.isEmpty());
    if (!matches.isEmpty()) {
        find();
        QCOMPARE(bookf->RichEdit1->SelStart(), starts.first());
        QCOMPARE(selected(), matches.first());
        QVERIFY(m_session->boxes.seen.isEmpty());
        QVERIFY(findNotice()->isVisible());
        QCOMPARE(findNotice()->text(), startedOver);
        // The next find goes on from there: the start-over is no longer said.
        find();
        QCOMPARE(findNotice()->isVisible(), matches.size() == 1);
        return;
    }
    bookf->RichEdit1->SetSelStart(3);
    bookf->RichEdit1->SetSelLength(2);
    QWidget *focused = bookf->focusWidget();
    for (int further = 1; further <= 2; ++further) {
        find();
        QCOMPARE(m_session->boxes.seen.size(), further);
        QCOMPARE(bookf->RichEdit1->SelStart(), 3);
        QCOMPARE(bookf->RichEdit1->SelLength(), 2);
        QCOMPARE(bookf->focusWidget(), focused);
        QVERIFY(!findNotice()->isVisible());
    }
    const gui::Boxes::Box box = m_session->boxes.seen.first();
    QCOMPARE(box.text, noResults);
    QCOMPARE(box.title, "Qavelund");
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
}

void TestReader::findStartsOver_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anchor"); // the selection starts `offset` after it
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("match"); // what the find selects; none: the message
    QTest::newRow("a stray selection after the only occurrence") << 3 << "Salt"
                                                                 << "saltwater" << 2 << 4 << "Salt";
    QTest::newRow("a selection ending inside the only occurrence") << 2 << "احمد"
                                                                   << "أحمد" << -3 << 5 << "أحمد";
    QTest::newRow("a selection at the chapter's end") << 1 << "زيتون"
                                                      << "كثيرًا" << 0 << 6 << "زيتون";
    QTest::newRow("a word the chapter lacks") << 1 << "نخلة"
                                              << "البئر" << 0 << 3 << "";
}

// Wherever the selection stands, a word of the chapter is found: from the end of the selection
// on, else from the chapter's beginning.
void TestReader::findStartsOver() {
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QString, anchor);
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(QString, match);
    open(row);
    const QString plain = bookf->RichEdit1->toPlainText();
    const int selStart = int(plain.indexOf(anchor)) + offset;
    QVERIFY(plain.indexOf(anchor) >= 0);
    bookf->RichEdit1->SetSelStart(selStart);
    bookf->RichEdit1->SetSelLength(length);
    bookf->Edit1->SetText(text);
    find();
    if (match.isEmpty()) {
        QCOMPARE(m_session->boxes.texts(), QStringList{noResults});
        QCOMPARE(bookf->RichEdit1->SelStart(), selStart);
        QCOMPARE(bookf->RichEdit1->SelLength(), length);
        QVERIFY(!findNotice()->isVisible());
        return;
    }
    QVERIFY(m_session->boxes.seen.isEmpty());
    QCOMPARE(bookf->RichEdit1->SelStart(), int(plain.indexOf(match)));
    QCOMPARE(selected(), match);
    QVERIFY(findNotice()->isVisible());
    QCOMPARE(findNotice()->text(), startedOver);
}

void TestReader::aHitStandsAThirdDown_data() {
    QTest::addColumn<bool>("fromSearch");
    QTest::newRow("found in the reader") << false;
    QTest::newRow("opened from the search") << true;
}

// A word far down the longest chapter: its line stands a third of the view below the top.
void TestReader::aHitStandsAThirdDown() {
    QFETCH(bool, fromSearch);
    const QString word = QStringLiteral("منارة");
    if (fromSearch) {
        bookf->hide();
        searchf->Show();
        searchf->Edit1->SetText(word);
        searchf->hotSpot("Label4")->click();
        QCOMPARE(searchf->ListBox1->count(), 1);
        gui::doubleClickRow(searchf->ListBox1, 0);
        QTRY_VERIFY(bookf->isVisible());
    } else {
        open(7);
        bookf->Edit1->SetText(word);
        find();
    }
    RichEdit *view = bookf->RichEdit1;
    QTRY_COMPARE(selected(), word);
    QTextCursor at(view->document());
    at.setPosition(view->SelStart());
    const int third = view->viewport()->height() / 3;
    QVERIFY2(qAbs(view->cursorRect(at).top() - third) <= 2,
             qPrintable(QString::number(view->cursorRect(at).top())));
    QVERIFY(view->verticalScrollBar()->value() > 0);
}

void TestReader::findTriggers_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter in the find box") << "Edit1" << int(Qt::Key_Return) << 0;
    QTest::newRow("Enter in the chapter list") << "ListBox1" << int(Qt::Key_Return) << 0;
    QTest::newRow("Enter in the text view") << "RichEdit1" << int(Qt::Key_Return) << 0;
    QTest::newRow("Shift+Enter") << "Edit1" << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter in the list")
        << "ListBox1" << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("the keypad's Enter") << "Edit1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

// Enter finds, whatever has the focus, and goes on to the control: the list opens nothing.
void TestReader::findTriggers() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    open(1);
    bookf->Edit1->SetText("زيتون");
    auto *control = bookf->findChild<QWidget *>(focus);
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    KeyPresses reached(control, key);
    QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(reached.count, 1);
    QTRY_COMPARE(selected(), "زيتون");
    QCOMPARE(bookf->RichEdit1->Line(0), headings[1]);
    QCOMPARE(bookf->ListBox1->ItemIndex(), 1);
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestReader::aCaretOnlyClickRestartsAtTheBeginning() {
    open(1);
    bookf->Edit1->SetText("زيتون");
    find();
    find();
    const int second = bookf->RichEdit1->SelStart();
    QVERIFY(second > 0);
    QTest::mouseClick(bookf->RichEdit1->viewport(), Qt::LeftButton, {},
                      bookf->RichEdit1->cursorRect().center());
    QCOMPARE(bookf->RichEdit1->SelLength(), 0);
    find();
    QCOMPARE(bookf->RichEdit1->SelStart(),
             int(bookf->RichEdit1->toPlainText().indexOf(QStringLiteral("زيتون"))));
    QVERIFY(bookf->RichEdit1->SelStart() < second);
}

void TestReader::findInAnEmptyView() {
    bookf->Edit1->SetText("a");
    find();
    QCOMPARE(m_session->boxes.texts(), QStringList{noResults});
    QCOMPARE(bookf->RichEdit1->TextLength(), 0);
}

void TestReader::otherKeysDoNotFind() {
    open(1);
    bookf->Edit1->SetText("زيتون");
    bookf->ListBox1->setFocus();
    QTest::keyClick(bookf->ListBox1, Qt::Key_Space);
    QTest::keyClick(bookf->ListBox1, Qt::Key_Tab);
    QCOMPARE(bookf->RichEdit1->SelLength(), 0);
    QVERIFY(m_session->boxes.seen.isEmpty());
}

void TestReader::textSize_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("step");
    QTest::newRow("Ctrl+= twice") << QStringList{"=", "="} << 2;
    QTest::newRow("Ctrl++") << QStringList{"+"} << 1;
    QTest::newRow("Ctrl+-") << QStringList{"-"} << -1;
    QTest::newRow("Ctrl+0 after two steps") << QStringList{"=", "=", "0"} << 0;
    QTest::newRow("Ctrl+wheel up, then down twice")
        << QStringList{"wheel+", "wheel-", "wheel-"} << -1;
    QTest::newRow("no larger than the largest")
        << QStringList(12, "=") << int(RichEdit::LargestSizeStep);
    QTest::newRow("no smaller than the smallest")
        << QStringList(12, "-") << int(RichEdit::SmallestSizeStep);
}

// The size steps scale heading and text alike, keep the line at the top of the view and every
// position, and hold for the next chapter opened.
void TestReader::textSize() {
    QFETCH(QStringList, actions);
    QFETCH(int, step);
    open(7);
    RichEdit *view = bookf->RichEdit1;
    const int length = view->TextLength();
    const int word = int(view->toPlainText().indexOf(QStringLiteral("منارة")));
    view->ScrollTo(word, 0);
    QCOMPARE(view->TopPosition(), word);
    const int body = lineHeight(word);
    const int heading = lineHeight(0);
    view->setFocus();
    for (const QString &action : actions)
        sizeKey(action);
    QCOMPARE(view->SizeStep(), step);
    QCOMPARE(view->TopPosition(), word);
    QCOMPARE(view->TextLength(), length);
    const int scaledBody = lineHeight(word);
    QCOMPARE(scaledBody > body, step > 0);
    QCOMPARE(scaledBody < body, step < 0);
    const qreal proportion = qreal(lineHeight(0)) / scaledBody;
    QVERIFY2(qAbs(proportion / (qreal(heading) / body) - 1) < 0.15,
             qPrintable(QString::number(proportion)));
    bookf->Edit1->SetText(QStringLiteral("منارة"));
    find();
    QCOMPARE(view->SelStart(), word);

    open(1);
    QCOMPARE(view->SizeStep(), step);
    const int nextHeading = lineHeight(0);
    view->ZoomReset();
    QCOMPARE(nextHeading > lineHeight(0), step > 0);
    QCOMPARE(nextHeading < lineHeight(0), step < 0);
}

void TestReader::placeKept_data() {
    QTest::addColumn<QByteArray>("file"); // between the runs; none: the one the first run left
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<bool>("runWithoutReader"); // a run between that never shows the reader
    QTest::addColumn<int>("chapter");           // restored; 0: today's first showing
    QTest::addColumn<bool>("atTheWord");        // the top line is the word's, else the first
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("caret"); // where the caret stands when not at the word
    // The built-in book's store, its place section as given.
    const auto store = [](const QByteArray &place) {
        return R"({"store": "qavelund reader", "book": {"builtIn": true}, "place": {)" + place + "}}";
    };
    const QByteArray header = "old:qavelund place 1\n";
    QTest::newRow("the place the last run left")
        << QByteArray() << false << false << 8 << true << 2 << 0;
    QTest::newRow("a run between that never showed the reader")
        << QByteArray() << false << true << 8 << true << 2 << 0;
    QTest::newRow("--fresh") << QByteArray() << true << false << 0 << false << 0 << 0;
    QTest::newRow("a place written by hand") << store(R"("chapter": 2, "top": 7, "size": -1)")
                                             << false << false << 2 << false << -1 << 7;
    QTest::newRow("a top past the chapter's end")
        << store(R"("chapter": 4, "top": 99999, "size": 0)") << false << false << 4 << false << 0
        << 34;
    QTest::newRow("foreign content")
        << QByteArray("[General]\nchapter=3\n") << false << false << 0 << false << 0 << 0;
    QTest::newRow("bytes of no text")
        << QByteArray("\x00\xff\x13qavelund\n", 13) << false << false << 0 << false << 0 << 0;
    QTest::newRow("cut short") << store(R"("chapter": 2, "top": 7, "size": 0)").chopped(2)
                               << false << false << 0 << false << 0 << 0;
    QTest::newRow("a chapter past the book") << store(R"("chapter": 9, "top": 0, "size": 1)")
                                             << false << false << 0 << false << 0 << 0;
    QTest::newRow("a size past the largest") << store(R"("chapter": 2, "top": 0, "size": 99)")
                                             << false << false << 0 << false << 0 << 0;
    QTest::newRow("a size below the smallest") << store(R"("chapter": 2, "top": 0, "size": -99)")
                                               << false << false << 0 << false << 0 << 0;
    QTest::newRow("a directory where the store goes")
        << QByteArray("<dir>") << false << false << 0 << false << 0 << 0;
    QTest::newRow("the older place file taken over") << header + "chapter=2\ntop=7\nsize=-1\n"
                                                     << false << false << 2 << false << -1 << 7;
    QTest::newRow("the older place file cut short") << header + "chapter=2\ntop=0\n"
                                                    << false << false << 0 << false << 0 << 0;
}

// The first run leaves the longest chapter with the lighthouse's line at the top, two sizes up.
// The next run's first showing takes that place, its row marked, or, with --fresh or a file it
// cannot use, shows as the program's first run does; the rest of the show is as always.
// The find's choices come back in the next run, with a chapter on show or without one, and
// as they were changed last.
void TestReader::theFindsChoicesAreKept() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    nextRun(config.path(), ReaderStart::LastPlace);
    QVERIFY(!bookf->CheckBox1->isChecked() && !bookf->CheckBox2->isChecked());
    QTest::mouseClick(bookf->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(bookf->CheckBox2, Qt::LeftButton);
    nextRun(config.path(), ReaderStart::LastPlace);
    QVERIFY(bookf->CheckBox1->isChecked() && bookf->CheckBox2->isChecked());
    open(2);
    QTest::mouseClick(bookf->CheckBox1, Qt::LeftButton);
    nextRun(config.path(), ReaderStart::LastPlace);
    QVERIFY(!bookf->CheckBox1->isChecked() && bookf->CheckBox2->isChecked());
    QCOMPARE(bookf->ListBox1->ItemIndex(), 2);
}

void TestReader::placeKept() {
    QFETCH(QByteArray, file);
    QFETCH(bool, fresh);
    QFETCH(bool, runWithoutReader);
    QFETCH(int, chapter);
    QFETCH(bool, atTheWord);
    QFETCH(int, size);
    QFETCH(int, caret);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    open(7);
    const int word = int(bookf->RichEdit1->toPlainText().indexOf(QStringLiteral("منارة")));
    bookf->RichEdit1->ScrollTo(word, 0);
    bookf->RichEdit1->ZoomBy(2);
    QCOMPARE(bookf->RichEdit1->TopPosition(), word);
    if (runWithoutReader)
        nextRun(config.path(), ReaderStart::LastPlace, {}, false);
    nextRun(config.path(), fresh ? ReaderStart::Fresh : ReaderStart::LastPlace, file);

    RichEdit *view = bookf->RichEdit1;
    QCOMPARE(view->SizeStep(), size);
    QCOMPARE(bookf->ListBox1->ItemIndex(), chapter - 1);
    QCOMPARE(bookf->Edit1->Text(), "");
    QCOMPARE(bookf->focusWidget(), view);
    QCOMPARE(view->SelLength(), 0);
    QVERIFY(m_session->boxes.seen.isEmpty());
    QVERIFY(!QFile::exists(m_session->scratch.path("5.rtf")));
    QVERIFY(!QFile::exists(config.filePath("qavelund/place"))); // taken over once, if ever there
    if (chapter == 0) {
        QCOMPARE(view->TextLength(), 0);
        return;
    }
    QCOMPARE(view->Line(0), headings[chapter - 1]);
    const int top = atTheWord ? word : 0;
    QCOMPARE(view->TopPosition(), top);
    QCOMPARE(view->SelStart(), atTheWord ? word : caret);
    if (atTheWord) {
        QTextCursor at(view->document());
        at.setPosition(word);
        QVERIFY(qAbs(view->cursorRect(at).top()) <= 1);
    }
}

// A search hit opened before the reader's first showing: the hit's chapter shows, at the size
// kept.
void TestReader::aHitBeforeTheFirstShowGoesBeforeThePlace() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    open(7);
    bookf->RichEdit1->ZoomBy(1);
    nextRun(config.path(), ReaderStart::LastPlace, {}, false);
    searchf->Show();
    searchf->Edit1->SetText(QStringLiteral("السابع"));
    searchf->hotSpot("Label4")->click();
    QVERIFY(searchf->ListBox1->count() > 0);
    gui::doubleClickRow(searchf->ListBox1, 0);
    QTRY_VERIFY(bookf->isVisible());
    QCOMPARE(bookf->RichEdit1->Line(0), headings[SearchHits[0].HitChapter - 1]);
    QCOMPARE(bookf->ListBox1->ItemIndex(), SearchHits[0].HitChapter - 1);
    QCOMPARE(bookf->RichEdit1->SelLength(), SearchHits[0].HitLength);
    QCOMPARE(bookf->RichEdit1->SizeStep(), 1);
}

void TestReader::copy_data() {
    QTest::addColumn<bool>("withSelection");
    QTest::newRow("a selection") << true;
    QTest::newRow("an empty selection") << false;
}

// Copy from the text view's pop-up menu, opened by a right-click in the text.
void TestReader::copy() {
    QFETCH(bool, withSelection);
    open(1);
    QApplication::clipboard()->setText("before");
    if (withSelection) {
        bookf->Edit1->SetText("زيتون");
        find();
    }
    const QPoint at = bookf->RichEdit1->viewport()->mapTo(bookf, QPoint(100, 20));
    QTest::mouseClick(bookf->windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(bookf->PopupMenu1->isVisible());
    // Copy, then read aloud and save as PDF beside it; the marks' commands after a separator.
    QCOMPARE(bookf->PopupMenu1->actions().mid(0, 3),
             (QList<QAction *>{bookf->N1, bookf->N2, bookf->N3}));
    QVERIFY(bookf->PopupMenu1->actions().at(3)->isSeparator());
    QCOMPARE(bookf->PopupMenu1->actions().mid(4, 6),
             (QList<QAction *>{bookf->N4, bookf->N5, bookf->N6->menuAction(), bookf->N7,
                               bookf->N8, bookf->N9}));
    // The reading settings after another.
    QVERIFY(bookf->PopupMenu1->actions().at(10)->isSeparator());
    QCOMPARE(bookf->PopupMenu1->actions().mid(11), (QList<QAction *>{bookf->N10}));
    QCOMPARE(bookf->N1->text(), "نسخ");
    QCOMPARE(bookf->N2->text(), "قراءة بصوت مسموع");
    QCOMPARE(bookf->N3->text(), "حفظ بصيغة PDF");
    QCOMPARE(bookf->N10->text(), "إعدادات القراءة…");
    QTest::mouseClick(bookf->PopupMenu1, Qt::LeftButton, {},
                      bookf->PopupMenu1->actionGeometry(bookf->N1).center());
    QTRY_VERIFY(!bookf->PopupMenu1->isVisible());
    QTRY_COMPARE(QApplication::clipboard()->text(), withSelection ? "زيتون" : "before");
    QCOMPARE(bookf->RichEdit1->SelLength(), withSelection ? 5 : 0);
}

// "hgvdp" on a Latin keyboard types الريح, which finds the word through its diacritics.
void TestReader::theFindBoxTypesArabicFromLatinKeys() {
    open(2);
    bookf->Edit1->setFocus();
    QTRY_VERIFY(bookf->Edit1->hasFocus());
    QTest::keyClicks(bookf->Edit1, "hgvdp");
    QCOMPARE(bookf->Edit1->Text(), "الريح");
    QTest::keyClick(bookf->Edit1, Qt::Key_Return);
    QTRY_COMPARE(selected(), "الرِّيحُ");
}

QTEST_MAIN(TestReader)
#include "tst_reader.moc"
