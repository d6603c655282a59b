// SPDX-License-Identifier: MIT
// The reader's reading settings on the find book: the themes through Ctrl+T (night leaving no
// paper in the text), the diacritics hidden with the text itself unchanged (find, copy and the
// printed document keep them), the faces and spacings drawn, the settings kept per book across
// runs, and the settings' panel by keyboard and by name.
#include "gui/findbook.h"
#include "gui/gui.h"
#include "gui/themes.h"
#include "platform/edit.h"
#include "platform/fonts.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "reader/palette.h"
#include "reader/readerstore.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/readingsettings.h"
#include "windows/readingview.h"
#include "windows/windowset.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTextBlock>
#include <optional>

namespace {

QString themeName(int row) {
    return QString::fromUtf16(palette::themes[row].name);
}

// The families the document's runs are drawn in.
QSet<QString> families(const QTextDocument &document) {
    QSet<QString> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString &family : it.fragment().charFormat().fontFamilies().toStringList())
                found << family;
    return found;
}

// The pixels of the view's first lines not of its paper, and how many rows they reach over.
struct Ink {
    int pixels = 0;
    int rows = 0;
};
Ink inkOf(const QImage &shot, QRgb paper) {
    Ink ink;
    for (int y = 0; y < shot.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (paper & 0xFFFFFF)) {
                ++ink.pixels;
                inked = true;
            }
        ink.rows += inked;
    }
    return ink;
}

} // namespace

class TestReadingSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerBookFonts(); } // as the program does: the bare faces too
    void init();
    void cleanup();

    void ctrlTGoesThroughTheThemes();
    void diacriticsHiddenKeepTheText();
    void facesAndSpacingsOnTheScreenOnly_data();
    void facesAndSpacingsOnTheScreenOnly();
    void theReadingWindowTakesThem();
    void keptPerBookAcrossRuns();
    void thePanelByKeyboardAndName();

private:
    // Opens the chapter of the row, its text view focused for the keys (its caret, which
    // blinks, not drawn in the grabs).
    void open(int row) {
        gui::clickRow(bookf->ListBox1, row);
        bookf->RichEdit1->setCursorWidth(0);
        bookf->RichEdit1->setFocus();
        QTRY_VERIFY(bookf->RichEdit1->hasFocus());
    }
    void nextRun();
    QImage grabText(const QString &name);

    std::optional<QTemporaryDir> m_config;
    std::optional<gui::Session> m_session;
};

void TestReadingSettings::init() {
    m_config.emplace();
    m_session.emplace();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

void TestReadingSettings::cleanup() {
    m_session.reset();
    m_config.reset();
}

// The program left and started again on the same configuration.
void TestReadingSettings::nextRun() {
    m_session.reset();
    m_session.emplace();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    createWindows(m_session->app);
    bookf->Show();
    QVERIFY(QTest::qWaitForWindowActive(bookf));
}

// The text view's viewport as drawn, kept beside the suite to be looked at.
QImage TestReadingSettings::grabText(const QString &name) {
    QCoreApplication::processEvents();
    const QImage shot = bookf->RichEdit1->viewport()->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    shot.save(QStringLiteral("readingsettings-%1.png").arg(name));
    return shot;
}

// Ctrl+T in the text draws the reader in the next row, the last one followed by the first: the
// text, the chapter list and the find box on its paper, the text in its ink, its headings in
// its own colour. Night leaves no pixel of a light paper in the text.
void TestReadingSettings::ctrlTGoesThroughTheThemes() {
    open(0);
    RichEdit *view = bookf->RichEdit1;
    QCOMPARE(bookf->readingSettings().theme, themeName(0));
    const QByteArray printed = view->BookDocument().toHtml().toUtf8();
    for (int step = 1; step <= int(palette::themes.size()); ++step) {
        gui::commandKey(view, Qt::Key_T, Qt::ControlModifier);
        const int row = step % int(palette::themes.size());
        const palette::Theme &theme = palette::themes[row];
        QCOMPARE(bookf->readingSettings().theme, themeName(row));
        const QImage shot = grabText(themeName(row));
        QVERIFY(gui::pixelsOf(view->viewport(), theme.paper) > shot.width() * shot.height() / 2);
        QVERIFY(gui::pixelsOf(view->viewport(), theme.ink) > 0);
        for (QWidget *surface : {static_cast<QWidget *>(bookf->ListBox1),
                                 static_cast<QWidget *>(bookf->Edit1)})
            QVERIFY(gui::pixelsOf(surface, theme.paper) > 0);
        for (const palette::Theme &other : palette::themes)
            if (&other != &theme)
                QCOMPARE(gui::pixelsOf(view->viewport(), other.paper), 0);
        if (theme.headings)
            QVERIFY(gui::pixelsOf(view->viewport(), *theme.headings) > 0);
        if (QStringView(theme.name) == u"night") {
            // Nothing light is left: every pixel of the text is darker than the ink.
            const int inkLightness = QColor::fromRgb(theme.ink).lightness();
            int light = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    light += QColor::fromRgb(shot.pixel(x, y)).lightness() > inkLightness + 20;
            QCOMPARE(light, 0);
        }
        QCOMPARE(view->BookDocument().toHtml().toUtf8(), printed);
    }
}

// Hidden, the marks are not drawn: the vowelled line inks fewer pixels over fewer rows, and
// shows again as it was when the marks come back. The text is the book's all along: the find
// selects the vowelled word, a copy gives it with its marks, the printed document keeps its
// faces.
void TestReadingSettings::diacriticsHiddenKeepTheText() {
    open(2); // the chapter of "الرِّيحُ"
    RichEdit *view = bookf->RichEdit1;
    const QString text = view->Text();
    const QByteArray printed = view->BookDocument().toHtml().toUtf8();
    const QRgb paper = palette::themes.front().paper;
    // The line of the vowelled word, the caret elsewhere.
    const int word = int(text.indexOf(QStringLiteral("الرِّيحُ")));
    QTextCursor at(view->document());
    at.setPosition(word);
    const QRect line = view->cursorRect(at).adjusted(0, -4, 0, 4);
    view->SetSelStart(0);
    auto lineOf = [line](const QImage &shot) {
        return shot.copy(0, line.top(), shot.width(), line.height());
    };
    const QImage shown = lineOf(grabText(QStringLiteral("marks-shown")));

    gui::commandKey(view, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!bookf->readingSettings().diacritics);
    const QImage hidden = lineOf(grabText(QStringLiteral("marks-hidden")));
    const Ink before = inkOf(shown, paper);
    const Ink after = inkOf(hidden, paper);
    QVERIFY2(after.pixels < before.pixels,
             qPrintable(QStringLiteral("%1 of %2").arg(after.pixels).arg(before.pixels)));
    QVERIFY(after.rows <= before.rows);
    QVERIFY(after.pixels > before.pixels / 2); // the letters are still drawn
    QCOMPARE(view->Text(), text);
    QCOMPARE(view->BookDocument().toHtml().toUtf8(), printed);
    QVERIFY(families(*view->document()).contains(bareBookFontFamily));
    QVERIFY(!families(view->BookDocument()).contains(bareBookFontFamily));

    bookf->Edit1->SetText(QStringLiteral("الريح"));
    gui::click(bookf, bookf->hotSpot("Label4")->geometry().center());
    const QString vowelled = QStringLiteral("الرِّيحُ");
    QTRY_COMPARE(view->SelLength(), int(vowelled.size()));
    QCOMPARE(text.mid(view->SelStart(), view->SelLength()), vowelled);
    view->CopyToClipboard();
    QTRY_COMPARE(QApplication::clipboard()->text(), vowelled);

    gui::commandKey(view, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(bookf->readingSettings().diacritics);
    view->SetSelStart(0);
    QCOMPARE(lineOf(grabText(QStringLiteral("marks-back"))), shown);
    QVERIFY(!families(*view->document()).contains(bareBookFontFamily));
}

void TestReadingSettings::facesAndSpacingsOnTheScreenOnly_data() {
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QString>("family");
    QTest::newRow("Amiri") << int(ReadingFace::Amiri) << -1 << amiriFontFamily;
    QTest::newRow("comfortable") << int(ReadingFace::Book) << int(LineSpacing::Comfortable)
                                 << QString();
    QTest::newRow("compact") << int(ReadingFace::Book) << int(LineSpacing::Compact) << QString();
    QTest::newRow("Amiri, compact") << int(ReadingFace::Amiri) << int(LineSpacing::Compact)
                                    << amiriFontFamily;
}

// A face or a spacing draws the text anew: the runs in the face, the lines at the pitch (a
// multiple of the body's size, whatever the face); the line at the top stays, the document
// printed stays the book's, and the book's own settings bring the book's drawing back.
void TestReadingSettings::facesAndSpacingsOnTheScreenOnly() {
    QFETCH(int, face);
    QFETCH(int, spacing);
    QFETCH(QString, family);
    open(2); // its Arabic line, at the largest size a paragraph of lines
    RichEdit *view = bookf->RichEdit1;
    view->SetSizeStep(RichEdit::LargestSizeStep);
    view->ScrollToTop(0);
    const QByteArray printed = view->BookDocument().toHtml().toUtf8();
    const QImage before = grabText(QStringLiteral("book"));
    ReadingSettings settings = bookf->readingSettings();
    settings.face = ReadingFace(face);
    if (spacing >= 0)
        settings.spacing = LineSpacing(spacing);
    bookf->setReadingSettings(settings);
    const QImage after = grabText(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(after != before);
    if (!family.isEmpty())
        QVERIFY(families(*view->document()).contains(family));
    QTextBlock body = view->document()->begin();
    while (body.isValid() && body.layout()->lineCount() < 2)
        body = body.next();
    QVERIFY(body.isValid());
    if (spacing >= 0) {
        const qreal pitch = *linePitch(LineSpacing(spacing));
        const QTextLayout *layout = body.layout();
        const qreal distance = layout->lineAt(1).y() - layout->lineAt(0).y();
        constexpr qreal largestFactor = 3.0; // the largest size step's
        const qreal size =
            QFontInfo(body.begin().fragment().charFormat().font()).pixelSize() * largestFactor;
        QVERIFY2(qAbs(distance - pitch * size) <= 2,
                 qPrintable(QStringLiteral("%1 for %2").arg(distance).arg(pitch * size)));
    }
    QCOMPARE(view->BookDocument().toHtml().toUtf8(), printed);
    settings.face = ReadingFace::Book;
    settings.spacing = LineSpacing::Book;
    bookf->setReadingSettings(settings);
    QCOMPARE(view->document()->toHtml().toUtf8(), printed);
    QCOMPARE(grabText(QStringLiteral("book-again")), before);
}

// The reading window lays its pages by the measure and the pages chosen and reads comfortably
// unless the reader chose a spacing; the reader's pane keeps the book's spacing until then.
void TestReadingSettings::theReadingWindowTakesThem() {
    open(2);
    RichEdit *view = bookf->RichEdit1;
    ReadingSettings settings = bookf->readingSettings();
    settings.measure = Measure::Wide;
    settings.twoPages = false;
    bookf->setReadingSettings(settings);
    QCOMPARE(bookf->readingView->Layout(), (ReadingLayout{85, 1.8, 1}));
    QCOMPARE(view->Style().linePitch, std::optional<qreal>());
    gui::commandKey(view, Qt::Key_F11);
    QTRY_VERIFY(bookf->readingView->isActive());
    QCOMPARE(view->Style().linePitch, std::optional<qreal>(1.8));
    // The settings' box there shows the window's spacing, chosen by none.
    bookf->N10->trigger();
    auto *box = bookf->findChild<QDialog *>("ReadingSettings");
    QVERIFY(box);
    QCOMPARE(box->findChildren<QComboBox *>().at(2)->currentIndex(),
             int(LineSpacing::Comfortable));
    box->hide();
    settings.spacing = LineSpacing::Compact;
    settings.face = ReadingFace::Amiri;
    bookf->setReadingSettings(settings);
    QCOMPARE(view->Style(), (ViewStyle{amiriFontFamily, 1.5}));
    bookf->readingView->leave();
    QCOMPARE(view->Style(), (ViewStyle{amiriFontFamily, 1.5})); // chosen: the pane's too
    settings.spacing.reset();
    bookf->setReadingSettings(settings);
    QCOMPARE(view->Style(), (ViewStyle{amiriFontFamily, {}}));
}

// Every setting chosen is the next run's, for this book.
void TestReadingSettings::keptPerBookAcrossRuns() {
    open(1);
    const ReadingSettings chosen{themeName(2),     ReadingFace::Amiri, LineSpacing::Compact,
                                 Measure::Wide, false,              false};
    bookf->setReadingSettings(chosen);
    nextRun();
    const ReadingSettings kept = bookf->readingSettings();
    QCOMPARE(kept.theme, chosen.theme);
    QCOMPARE(kept.face, chosen.face);
    QCOMPARE(kept.spacing, chosen.spacing);
    QCOMPARE(kept.measure, chosen.measure);
    QCOMPARE(kept.diacritics, chosen.diacritics);
    QCOMPARE(kept.twoPages, chosen.twoPages);
    QCOMPARE(bookf->RichEdit1->Style(), viewStyleOf(chosen, LineSpacing::Book));
    QCOMPARE(bookf->RichEdit1->palette().color(QPalette::Base).rgb() & 0xFFFFFF,
             palette::themes[2].paper);
    QCOMPARE(ReaderStore::open(ownBookIdentity()).readingSettings({}), chosen);
}

// The panel opens from the text's menu; Tab goes through every choice, each named for a screen
// reader, and a choice made by keyboard is drawn at once and kept.
void TestReadingSettings::thePanelByKeyboardAndName() {
    open(0);
    bookf->N10->trigger();
    QDialog *box = bookf->findChild<QDialog *>("ReadingSettings");
    QVERIFY(box);
    QTRY_VERIFY(box->isActiveWindow());
    auto *panel = box->findChild<ReadingSettingsPanel *>();
    QVERIFY(panel);
    QSet<QWidget *> reached;
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && panel->isAncestorOf(focus));
        if (!reached.contains(focus)) {
            reached << focus;
            names << QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name);
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(reached.size(), 6);
    QCOMPARE(names.size(), 6);
    for (const QString &name : names)
        QVERIFY2(!name.isEmpty() && name.front().script() == QChar::Script_Arabic, qPrintable(name));

    auto *theme = panel->findChildren<QComboBox *>().front();
    theme->setFocus();
    QTRY_VERIFY(theme->hasFocus());
    QTest::keyClick(theme, Qt::Key_Down);
    QCOMPARE(bookf->readingSettings().theme, themeName(1));
    QVERIFY(gui::pixelsOf(bookf->RichEdit1->viewport(), palette::themes[1].paper) > 0);
    bookf->activateWindow();
    bookf->RichEdit1->setFocus();
    QTRY_VERIFY(bookf->RichEdit1->hasFocus());
    gui::commandKey(bookf->RichEdit1, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(theme->currentIndex(), 2); // the panel follows the key
}

QTEST_MAIN(TestReadingSettings)
#include "tst_readingsettings.moc"
