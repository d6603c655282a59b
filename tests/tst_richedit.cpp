// SPDX-License-Identifier: MIT
// The rich-text control in a real window: loading, positions, find, selection, copy, lines.

#include "base/error.h"
#include "gui/pagecheck.h"
#include "gui/spanrect.h"
#include "richtext/control/richedit.h"
#include "support/raised.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QClipboard>
#include <QPointer>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QPainter>
#include <QToolTip>
#include <QMimeData>
#include <QtTest>
#include <functional>

namespace {

// The characters the control's selection covers, by the control's own positions.
QString selectedChars(const RichEdit &edit) {
    return edit.document()->toRawText().mid(edit.SelStart(), edit.SelLength());
}

// A text of `paragraphs` paragraphs of running text, a heading of a larger size and spacing
// before every `headingEvery` (0: none), and a last paragraph of `lastLines` short lines.
QByteArray pagedText(int paragraphs, int headingEvery, int lastLines) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int p = 0; p < paragraphs; ++p) {
        if (headingEvery > 0 && p % headingEvery == 0)
            rtf += "\\pard\\sb360\\sa120\\fs56\\b Heading " + QByteArray::number(p) + "\\b0\\par ";
        rtf += "\\pard\\sa60\\fs24 ";
        for (int w = 0; w < 40 + 7 * (p % 5); ++w)
            rtf += "word" + QByteArray::number(w) + " ";
        rtf += "\\par ";
    }
    rtf += "\\pard\\fs24 ";
    for (int l = 0; l < lastLines; ++l)
        rtf += "end " + QByteArray::number(l) + "\\line ";
    return rtf + "}";
}

// Text in \uN escapes, for RTF written in any code page.
QByteArray escaped(const QString &text) {
    QByteArray out;
    for (const QChar c : text)
        out += "\\u" + QByteArray::number(c.unicode()) + '?';
    return out;
}

// The clusters of positions, each given as its first, where `dark` holds along at least
// `length` pixels: the lines drawn across the grab.
QList<int> drawnLines(int count, int length, const std::function<int(int)> &dark) {
    QList<int> found;
    for (int i = 0; i < count; ++i) {
        if (dark(i) >= length && (found.isEmpty() || i > found.last() + 3))
            found.append(i);
    }
    return found;
}

} // namespace

class TestRichEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readOnlyWrappedAndColoured();
    void loadReplacesTheContent();
    void failedLoadKeepsTheContent();
    void textLengthCountsABreakOnce();
    void find_data();
    void find();
    void findWalksForward();
    void selection();
    void selectionAtACombiningMark();
    void copyWithAnEmptySelection();
    void copyTheSelection();
    void anOverlongWordFoundAndCopiedWhole();
    void lines();
    void scrollCaret();
    void selectionShowsOnlyWithTheFocus();
    void hiddenAgreesWithShown_data();
    void scrollBarAsNeeded_data();
    void scrollBarAsNeeded();
    void hiddenAgreesWithShown();

    void paging_data();
    void paging();
    void pagingKeepsTheSelection();
    void theTopLine();
    void theFootLine();
    void rightToLeftListHangsItsLabel_data();
    void symbolFacesFindAndCopy_data();
    void symbolFacesFindAndCopy();
    void tableDrawnFoundAndCopied();
    void footnoteAtAClick();
    void rightToLeftListHangsItsLabel();
    void highlightsDrawnUnderTheText();
    void aNoteShownAtItsMark();
    void marksGoWithTheirText();
    void aHighlightFarDownDrawnInSight_data();
    void aHighlightFarDownDrawnInSight();
    void marksOnThePageAfter();

private:
    QString write(const QByteArray &bytes);
    // The control shown, 420 pixels wide, holding the text.
    void showText(RichEdit &edit, int height, const QByteArray &rtf);
    QTemporaryDir m_dir;
    int m_files = 0;
};

void TestRichEdit::initTestCase() {
    QVERIFY(m_dir.isValid());
}

QString TestRichEdit::write(const QByteArray &bytes) {
    const QString path = m_dir.filePath(QStringLiteral("%1.rtf").arg(++m_files));
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return path;
}

void TestRichEdit::showText(RichEdit &edit, int height, const QByteArray &rtf) {
    edit.resize(420, height);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.LoadFromFile(write(rtf));
}

// What the reader's user sees of the control: keys change nothing, a long line wraps at the
// view's width with no sideways scrolling, and the view is painted in the colour set.
void TestRichEdit::readOnlyWrappedAndColoured() {
    RichEdit edit;
    edit.SetColours({0xFFFFEC, 0x000000, 0x308CC6, 0xFFFFFF});
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QImage shot = edit.viewport()->grab().toImage();
    QCOMPARE(QColor(shot.pixel(shot.rect().center())), QColor(255, 255, 236));
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 40; ++i)
        rtf += "word ";
    edit.LoadFromFile(write(rtf + "end}"));
    const QString text = edit.toPlainText();
    edit.setFocus();
    QTest::keyClicks(&edit, "typed");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.toPlainText(), text);
    QVERIFY(!edit.horizontalScrollBar()->isVisible());
    QVERIFY(edit.document()->size().width() <= edit.viewport()->width());
    QVERIFY(edit.document()->size().height() > 3 * edit.fontMetrics().height());
}

void TestRichEdit::loadReplacesTheContent() {
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1 first chapter\\par more}"));
    const QPointer<QTextDocument> first = edit.document();
    edit.SetSelStart(5);
    edit.SetSelLength(3);
    edit.LoadFromFile(write("{\\rtf1\\ansi\\ansicpg1256 \\'c7\\'e1\\'e3\\'e1\\'cd}"));
    QVERIFY2(first.isNull(), "the chapter replaced is still held");
    QCOMPARE(edit.toPlainText(), QString::fromUtf8("الملح"));
    QCOMPARE(edit.SelStart(), 0);
    QCOMPARE(edit.SelLength(), 0);
    QCOMPARE(edit.FindText("first", 0, edit.TextLength()).start, -1);
}

void TestRichEdit::failedLoadKeepsTheContent() {
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1 kept}"));
    const QString missing = m_dir.filePath("missing.rtf");
    QCOMPARE(raised([&] { edit.LoadFromFile(missing); }),
             QStringLiteral("Cannot open file %1").arg(missing));
    QCOMPARE(raised([&] { edit.LoadFromFile(write(QByteArray("bin\0ary", 7))); }),
             QStringLiteral("Failed to Load Stream"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("kept"));
    QCOMPARE(edit.FindText("kept", 0, 4).start, 0);
}

void TestRichEdit::textLengthCountsABreakOnce() {
    RichEdit edit;
    QCOMPARE(edit.TextLength(), 0);
    edit.LoadFromFile(write("{\\rtf1 ab\\par cd\\line e\\par}"));
    QCOMPARE(edit.TextLength(), 7);
    QCOMPARE(edit.FindText("cd", 0, 7).start, 3);
    QCOMPARE(edit.FindText("e", 0, 7).start, 6);
    edit.LoadFromFile(write("one\r\ntwo"));
    QCOMPARE(edit.TextLength(), 7);
    QCOMPARE(edit.FindText("two", 0, 7).start, 4);
}

void TestRichEdit::find_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("found");
    QTest::addColumn<int>("span");
    // The matching itself is arabicFind's; these rows check the characters it is given.
    QTest::newRow("code page letters") << QByteArray("{\\rtf1\\ansicpg1256 \\'e6\\'c7\\'e1\\'e3\\'e1\\'cd}")
                                       << QString::fromUtf8("الملح") << 0 << 6 << 1 << 5;
    QTest::newRow("a code page hamza form")
        << QByteArray("{\\rtf1\\ansicpg1256 \\'e6\\'c3\\'cd\\'e3\\'cf}")
        << QString::fromUtf8("احمد") << 0 << 5 << 1 << 4;
    QTest::newRow("Unicode escapes with diacritics")
        << QByteArray("{\\rtf1 \\u1603?\\u1614?\\u1578?\\u1614?\\u1576?\\u1614? \\u1603?}")
        << QString::fromUtf8("كتب") << 0 << 8 << 0 << 6;
    QTest::newRow("a paragraph break is one character")
        << QByteArray("{\\rtf1 x\\par yz}") << "z" << 0 << 4 << 3 << 1;
    QTest::newRow("plain text, case as typed") << QByteArray("Salt and salt") << "salt" << 0 << 13
                                               << 9 << 4;
    QTest::newRow("empty document") << QByteArray() << "a" << 0 << 0 << -1 << 0;
}

void TestRichEdit::find() {
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, found);
    QFETCH(int, span);
    RichEdit edit;
    edit.LoadFromFile(write(content));
    const FindResult result = edit.FindText(text, start, length);
    QCOMPARE(result.start, found);
    QCOMPARE(result.length, span);
}

// The search's walk: each find starts at the end of the selection the last one made, and
// selects the span the match covers, an Arabic word's diacritics included.
void TestRichEdit::findWalksForward() {
    const auto walk = [this](const QByteArray &content, const QString &text) {
        RichEdit edit;
        edit.LoadFromFile(write(content));
        QList<std::pair<int, QString>> selected;
        int start = 0;
        for (FindResult hit = edit.FindText(text, 0, edit.TextLength()); hit.start != -1;
             hit = edit.FindText(text, start, edit.TextLength() - start)) {
            edit.SetSelStart(hit.start);
            edit.SetSelLength(hit.length);
            selected << std::pair(edit.SelStart(), selectedChars(edit));
            start = edit.SelStart() + edit.SelLength();
        }
        return selected;
    };
    using Selected = QList<std::pair<int, QString>>;
    QCOMPARE(walk("aaaa", "aa"), (Selected{{0, "aa"}, {2, "aa"}}));
    const QByteArray marked = "{\\rtf1 \\u1603?\\u1614?\\u1578?\\u1576?\\u1615? "
                              "\\u1603?\\u1578?\\u1576?}";
    QCOMPARE(walk(marked, QString::fromUtf8("كتب")),
             (Selected{{0, QString::fromUtf8("كَتبُ")}, {6, QString::fromUtf8("كتب")}}));
}

void TestRichEdit::selection() {
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1 abc\\par def}"));
    edit.SetSelStart(2);
    QCOMPARE(edit.SelStart(), 2);
    QCOMPARE(edit.SelLength(), 0);
    edit.SetSelLength(3);
    QCOMPARE(edit.SelStart(), 2);
    QCOMPARE(edit.SelLength(), 3);
    QCOMPARE(selectedChars(edit), QString("c\u2029d"));
    edit.SetSelLength(1); // keeps the start
    QCOMPARE(edit.SelStart(), 2);
    QCOMPARE(edit.SelLength(), 1);
    edit.SetSelStart(4); // empties the selection
    QCOMPARE(edit.SelStart(), 4);
    QCOMPARE(edit.SelLength(), 0);
    edit.SetSelLength(100); // stops at the end
    QCOMPARE(edit.SelLength(), 3);
    edit.SetSelStart(100);
    QCOMPARE(edit.SelStart(), 7);
    edit.SetSelStart(-5);
    QCOMPARE(edit.SelStart(), 0);
}

// A hit may begin at a diacritic: the control must place the selection there exactly.
void TestRichEdit::selectionAtACombiningMark() {
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1 \\u1576?\\u1614?\\u1575?}"));
    edit.SetSelStart(1);
    edit.SetSelLength(1);
    QCOMPARE(edit.SelStart(), 1);
    QCOMPARE(edit.SelLength(), 1);
}

void TestRichEdit::copyWithAnEmptySelection() {
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1 text}"));
    QGuiApplication::clipboard()->setText("before");
    edit.SetSelStart(1);
    edit.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void TestRichEdit::copyTheSelection() {
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1\\ansicpg1256 \\'c7\\'e1\\'e3\\'e1\\'cd \\'e6}"));
    QGuiApplication::clipboard()->setText("before");
    edit.SetSelStart(0);
    edit.SetSelLength(5);
    edit.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8("الملح"));
}

// An overlong word is given break points as it loads (for laying it out); the find passes over
// them and the copy leaves them out, so the reader finds and copies the word as it was written.
void TestRichEdit::anOverlongWordFoundAndCopiedWhole() {
    RichEdit edit;
    showText(edit, 300, "{\\rtf1 x " + QByteArray(25000, 'a') + "b}");
    const QString chars = edit.document()->toRawText();
    const int firstBreak = int(chars.indexOf(QChar(0x200B)));
    QVERIFY(firstBreak > 0);
    const QString across = QString(20, u'a');
    const FindResult hit = edit.FindText(across, firstBreak - 10, 40);
    QCOMPARE(hit.start, firstBreak - 10);
    QCOMPARE(hit.length, 21);
    QCOMPARE(edit.FindText(QString(25000, u'a') + u'b', 0, edit.TextLength()).start, 2);
    edit.SetSelStart(hit.start);
    edit.SetSelLength(hit.length);
    QGuiApplication::clipboard()->setText("before");
    edit.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), across);
}

void TestRichEdit::lines() {
    RichEdit edit;
    edit.LoadFromFile(write("one\r\n\r\nthree\r\n"));
    QCOMPARE(edit.LineCount(), 4);
    QCOMPARE(edit.Line(0), QStringLiteral("one"));
    QCOMPARE(edit.Line(1), QString());
    QCOMPARE(edit.Line(2), QStringLiteral("three"));
    QCOMPARE(edit.Line(3), QString());
    QCOMPARE(edit.Line(4), QString());
}

void TestRichEdit::scrollCaret() {
    RichEdit edit;
    edit.resize(300, 120);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i)
        rtf += "line " + QByteArray::number(i) + "\\par ";
    edit.LoadFromFile(write(rtf + "last}"));
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    edit.SetSelStart(edit.FindText("last", 0, edit.TextLength()).start);
    edit.verticalScrollBar()->setValue(0); // the caret out of view, whatever placed it
    QVERIFY(!edit.viewport()->rect().contains(edit.cursorRect()));
    edit.ScrollCaret();
    QVERIFY(edit.verticalScrollBar()->value() > 0);
    QVERIFY(edit.viewport()->rect().contains(edit.cursorRect()));
}

void TestRichEdit::selectionShowsOnlyWithTheFocus() {
    RichEdit edit;
    edit.SetColours({0xFFFFEC, 0x000000, 0x308CC6, 0xFFFFFF});
    const QPalette p = edit.palette();
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight),
             p.color(QPalette::Inactive, QPalette::Base));
    QVERIFY(p.color(QPalette::Active, QPalette::Highlight) !=
            p.color(QPalette::Active, QPalette::Base));
}

void TestRichEdit::hiddenAgreesWithShown_data() {
    QTest::addColumn<int>("start"); // -1: no selection placed after the load
    QTest::addColumn<int>("length");
    QTest::newRow("nothing placed") << -1 << 0;
    QTest::newRow("a caret far down") << 1200 << 0;
    QTest::newRow("a selection across a paragraph break") << 605 << 9;
    QTest::newRow("the end") << 100000 << 5;
}

// A control loaded out of sight keeps its selection apart from the view until it shows: it
// gives the same positions and finds as one on show all along, and once shown it holds the
// same selection, scrolled into view the same way.
void TestRichEdit::hiddenAgreesWithShown() {
    QFETCH(int, start);
    QFETCH(int, length);
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 200; ++i)
        rtf += "line " + QByteArray::number(1000 + i) + "\\par ";
    const QString file = write(rtf + "last}");
    RichEdit shown;
    RichEdit hidden;
    for (RichEdit *edit : {&shown, &hidden})
        edit->resize(300, 120);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    for (RichEdit *edit : {&shown, &hidden}) {
        edit->LoadFromFile(file);
        if (start >= 0) {
            edit->SetSelStart(start);
            edit->ScrollCaret();
            edit->SetSelLength(length);
        }
    }
    const auto same = [&] {
        QCOMPARE(hidden.SelStart(), shown.SelStart());
        QCOMPARE(hidden.SelLength(), shown.SelLength());
        QCOMPARE(hidden.TextLength(), shown.TextLength());
        QCOMPARE(hidden.LineCount(), shown.LineCount());
        QCOMPARE(hidden.Line(150), shown.Line(150));
        QCOMPARE(hidden.FindText("1150", 0, hidden.TextLength()),
                 shown.FindText("1150", 0, shown.TextLength()));
    };
    same();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(selectedChars(hidden), selectedChars(shown));

    hidden.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hidden));
    same();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(hidden.textCursor().selectionStart(), shown.textCursor().selectionStart());
    QCOMPARE(hidden.textCursor().selectedText(), shown.textCursor().selectedText());
    QCOMPARE(hidden.verticalScrollBar()->value(), shown.verticalScrollBar()->value());
    QVERIFY(hidden.viewport()->rect().contains(hidden.cursorRect()));
}

void TestRichEdit::scrollBarAsNeeded_data() {
    QTest::addColumn<bool>("loadedHidden");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("shown, long") << false << 200 << true;
    QTest::newRow("shown, short") << false << 2 << false;
    QTest::newRow("loaded hidden, long") << true << 200 << true;
    QTest::newRow("loaded hidden, short") << true << 2 << false;
}

// The scroll bar shows only for a text longer than the view, and the text is laid out at the
// width the view leaves it, whichever chapter the view held before.
void TestRichEdit::scrollBarAsNeeded() {
    QFETCH(bool, loadedHidden);
    QFETCH(int, lines);
    QFETCH(bool, scrollBar);
    const auto chapter = [this](int lines) {
        QByteArray rtf = "{\\rtf1 ";
        for (int i = 0; i < lines; ++i)
            rtf += "line " + QByteArray::number(i) + "\\par ";
        return write(rtf + "last}");
    };
    RichEdit edit;
    edit.resize(300, 120);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.LoadFromFile(chapter(202 - lines)); // the other length before
    if (loadedHidden)
        edit.hide();
    edit.LoadFromFile(chapter(lines));
    if (loadedHidden) {
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
    }
    QCOMPARE(edit.verticalScrollBar()->isVisible(), scrollBar);
    QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(edit.document()->pageSize().width(), qreal(edit.viewport()->width()));
}

void TestRichEdit::paging_data() {
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("headingEvery");
    QTest::addColumn<int>("lastLines");
    QTest::addColumn<int>("height");
    QTest::newRow("running text") << 30 << 0 << 1 << 240;
    QTest::newRow("headings between the paragraphs") << 30 << 2 << 1 << 240;
    QTest::newRow("a heading before every paragraph, a low view") << 20 << 1 << 3 << 130;
    QTest::newRow("a long last paragraph") << 12 << 3 << 40 << 300;
    QTest::newRow("shorter than the view") << 1 << 1 << 1 << 400;
}

// Down to the end and back, every step checked against the layout's lines; the last page
// starts at a whole line even where the text ends short of a view.
void TestRichEdit::paging() {
    QFETCH(int, paragraphs);
    QFETCH(int, headingEvery);
    QFETCH(int, lastLines);
    QFETCH(int, height);
    RichEdit edit;
    showText(edit, height, pagedText(paragraphs, headingEvery, lastLines));
    if (QTest::currentTestFailed())
        return;
    QSignalSpy atEnd(&edit, &RichEdit::pageDownAtEnd);
    const int steps = pagecheck::walk(edit, 1000);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(atEnd.size(), 1); // the one PageDown that found the end in view
    QCOMPARE(steps > 0, paragraphs > 1);
    QVERIFY(!edit.PageUp());
}

// Paging moves the view only: the selection and the caret stay; Shift+PageDown is the view's
// own, extending the selection.
void TestRichEdit::pagingKeepsTheSelection() {
    RichEdit edit;
    showText(edit, 200, pagedText(20, 0, 1));
    if (QTest::currentTestFailed())
        return;
    edit.SetSelStart(10);
    edit.SetSelLength(4);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    QTest::keyClick(&edit, Qt::Key_PageDown);
    QTest::keyClick(&edit, Qt::Key_PageUp);
    QVERIFY(pagecheck::viewTop(edit) > 0);
    QCOMPARE(edit.SelStart(), 10);
    QCOMPARE(edit.SelLength(), 4);
    QTest::keyClick(&edit, Qt::Key_PageDown, Qt::ShiftModifier);
    QVERIFY(edit.SelLength() > 4);
}

// ScrollToTop brings the line holding a position to the top, whole; TopPosition tells its
// first character, a line cut at the top included.
void TestRichEdit::theTopLine() {
    RichEdit edit;
    showText(edit, 200, pagedText(20, 2, 1));
    if (QTest::currentTestFailed())
        return;
    const QList<pagecheck::Line> all = pagecheck::lines(edit);
    for (const int line : {5, 17, 33}) {
        const int inside = all[line].start + 3;
        edit.ScrollToTop(inside);
        QVERIFY(pagecheck::topLineWhole(edit));
        QCOMPARE(pagecheck::firstBelow(all, pagecheck::viewTop(edit)), line);
        QCOMPARE(edit.TopPosition(), all[line].start);
    }
    edit.verticalScrollBar()->setValue(qRound(all[9].top + 2)); // line 9 cut at the top
    QCOMPARE(edit.TopPosition(), all[9].start);
    edit.ScrollToTop(0);
    QCOMPARE(pagecheck::viewTop(edit), 0);
}

// Shown at the end of a text whose last lines reach the foot, the foot line moves the view on
// by whole lines until the last line stands above it; scrolling or a new text takes it away.
void TestRichEdit::theFootLine() {
    RichEdit edit;
    showText(edit, 200, pagedText(8, 2, 30));
    if (QTest::currentTestFailed())
        return;
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    QSignalSpy clicked(&edit, &RichEdit::footLineClicked);
    edit.ShowFootLine(QStringLiteral("التالي"));
    QVERIFY(edit.FootLineShown());
    auto *foot = edit.findChild<QLabel *>();
    QVERIFY(foot && foot->isVisible());
    QCOMPARE(foot->text(), QStringLiteral("التالي"));
    QCOMPARE(foot->geometry().bottom(), edit.viewport()->geometry().bottom());
    QCOMPARE(foot->width(), edit.viewport()->width());
    const QList<pagecheck::Line> all = pagecheck::lines(edit);
    QVERIFY(all.last().bottom <= pagecheck::viewBottom(edit) - foot->height());
    QVERIFY(pagecheck::topLineWhole(edit));
    QTest::mouseClick(foot, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);

    QTest::keyClick(&edit, Qt::Key_PageUp);
    QVERIFY(!edit.FootLineShown());
    edit.ShowFootLine(QStringLiteral("التالي"));
    edit.LoadFromFile(write(pagedText(2, 0, 1)));
    QVERIFY(!edit.FootLineShown());
}

// A right-to-left list item as Word and LibreOffice write it: the label hangs in the margin on
// the right, inside the view, and the item's text after the tab lines up with its wrapped lines.
void TestRichEdit::rightToLeftListHangsItsLabel_data() {
    QTest::addColumn<QByteArray>("indents");
    QTest::addColumn<QString>("label");
    QTest::newRow("Word, a number") << QByteArray("\\fi-360\\li720") << QStringLiteral("1.");
    QTest::newRow("Word, an Arabic number")
        << QByteArray("\\fi-360\\li720") << QString::fromUtf8("١.");
    QTest::newRow("LibreOffice, a bullet")
        << QByteArray("\\fi-283\\li709\\ri0\\lin709\\rin0") << QString::fromUtf8("•");
    QTest::newRow("an end indent too")
        << QByteArray("\\fi-360\\li1080\\ri1440") << QStringLiteral("2.");
}

void TestRichEdit::rightToLeftListHangsItsLabel() {
    QFETCH(QByteArray, indents);
    QFETCH(QString, label);
    QString words;
    for (int i = 0; i < 30; ++i)
        words += QString::fromUtf8("كلمة ");
    RichEdit edit;
    showText(edit, 300,
             "{\\rtf1\\ansi \\pard\\rtlpar" + indents + " {\\pntext " + escaped(label) +
                 "\\tab}" + escaped(words) + "\\par}");
    const QTextBlock block = edit.document()->firstBlock();
    QTextLayout *layout = block.layout();
    QVERIFY(layout->lineCount() > 1);
    const qreal x = edit.document()->documentLayout()->blockBoundingRect(block).x();
    const QTextLine first = layout->lineAt(0);
    const int afterLabel = int(label.size()) + 1; // past the label and its tab
    qreal labelLeft = 1e9, labelRight = -1e9;
    for (int i = 0; i <= label.size(); ++i) {
        labelLeft = qMin(labelLeft, x + first.cursorToX(i));
        labelRight = qMax(labelRight, x + first.cursorToX(i));
    }
    const qreal textRight = x + first.cursorToX(afterLabel);
    const qreal wrappedRight = x + layout->lineAt(1).cursorToX(layout->lineAt(1).textStart());
    QVERIFY2(labelLeft >= 0 && labelRight <= edit.viewport()->width(),
             qPrintable(QStringLiteral("label at %1 … %2").arg(labelLeft).arg(labelRight)));
    QVERIFY2(labelLeft > textRight,
             qPrintable(QStringLiteral("label %1, text %2").arg(labelLeft).arg(textRight)));
    QVERIFY2(qAbs(textRight - wrappedRight) <= 1.5,
             qPrintable(QStringLiteral("text %1, wrapped %2").arg(textRight).arg(wrappedRight)));
}

// Text in a symbol face is found and copied as the signs the face draws.
void TestRichEdit::symbolFacesFindAndCopy_data() {
    QTest::addColumn<QString>("sought");
    QTest::addColumn<int>("start");
    QTest::newRow("Symbol's Greek") << QString::fromUtf8("α≠β") << 2;
    QTest::newRow("Wingdings' check mark") << QString::fromUtf8("✓") << 5;
    QTest::newRow("a Symbol bullet written as \\u") << QString::fromUtf8("•") << 0;
}

void TestRichEdit::symbolFacesFindAndCopy() {
    QFETCH(QString, sought);
    QFETCH(int, start);
    RichEdit edit;
    edit.LoadFromFile(write("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}"
                            "{\\f2\\fcharset2 Wingdings;}}{\\f1\\u-3913\\'b7} {\\f1 a\\'b9b}{\\f2 \\'fc}}"));
    const FindResult found = edit.FindText(sought, 0, edit.TextLength());
    QCOMPARE(found.start, start);
    edit.SetSelStart(found.start);
    edit.SetSelLength(int(sought.size()));
    QGuiApplication::clipboard()->setText("before");
    edit.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), sought);
}

// A right-to-left table of 100-pixel columns with borders all round: its lines are drawn where
// the borders are, its first cell stands on the right, a find reaches into its cells and a copy
// gives cells by tabs and rows by line breaks.
void TestRichEdit::tableDrawnFoundAndCopied() {
    RichEdit edit;
    edit.SetColours({0xFFFFFF, 0x000000, 0x308CC6, 0xFFFFFF});
    const QByteArray cell = "\\clbrdrt\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30"
                            "\\clbrdrb\\brdrs\\brdrw30\\clbrdrr\\brdrs\\brdrw30";
    const QByteArray row = "\\trowd\\rtlrow" + cell + "\\cellx1500" + cell + "\\cellx3000";
    showText(edit, 300,
             "{\\rtf1\\ansi \\pard before\\par " + row + "\\pard\\intbl A1\\cell B1\\cell\\row " +
                 row + "\\pard\\intbl A2\\cell B2\\cell\\row\\pard after\\par}");
    QVERIFY(QTextCursor(edit.document()->findBlockByNumber(1)).currentTable());
    const QImage shot = edit.viewport()->grab().toImage();
    const auto dark = [&](int x, int y) { return qGray(shot.pixel(x, y)) < 100; };
    // Lines at least most of the table long: two rows of a line of text, two 100-pixel columns.
    const QList<int> columns = drawnLines(shot.width(), 45, [&](int x) {
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            n += dark(x, y);
        return n;
    });
    const QList<int> rows = drawnLines(shot.height(), 180, [&](int y) {
        int n = 0;
        for (int x = 0; x < shot.width(); ++x)
            n += dark(x, y);
        return n;
    });
    QCOMPARE(columns.size(), 3); // the table's sides and the line between its columns
    QVERIFY2(qAbs(columns.at(1) - columns.at(0) - 100) <= 3 &&
                 qAbs(columns.at(2) - columns.at(1) - 100) <= 3,
             qPrintable(QStringLiteral("lines at %1, %2, %3")
                            .arg(columns.at(0)).arg(columns.at(1)).arg(columns.at(2))));
    QCOMPARE(rows.size(), 3); // its top, its foot and the line between its rows

    const int a1 = edit.FindText("A1", 0, edit.TextLength()).start;
    const int b1 = edit.FindText("B1", 0, edit.TextLength()).start;
    QVERIFY(a1 > 0 && b1 > 0);
    QTextCursor at(edit.document());
    at.setPosition(a1);
    const int a1x = edit.cursorRect(at).x();
    at.setPosition(b1);
    QVERIFY2(a1x > edit.cursorRect(at).x(), "the first cell stands on the right");
    // found in reading order: the first row's first cell, then its second, then the next row
    QCOMPARE(edit.FindText("1", 0, edit.TextLength()).start, a1 + 1);
    QCOMPARE(edit.FindText("1", a1 + 2, edit.TextLength() - a1 - 2).start, b1 + 1);
    QCOMPARE(edit.FindText("2", b1 + 2, edit.TextLength() - b1 - 2).start,
             edit.FindText("A2", 0, edit.TextLength()).start + 1);

    edit.SetSelStart(0);
    edit.SetSelLength(edit.TextLength());
    QGuiApplication::clipboard()->setText("before");
    edit.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before\nA1\tB1\nA2\tB2\nafter"));
}

// A click on a note's mark shows the note beside it, readable by a screen reader; Escape or
// a click elsewhere closes it; a click elsewhere in the text shows nothing; the notes after
// the chapter stay.
void TestRichEdit::footnoteAtAClick() {
    RichEdit edit;
    showText(edit, 300,
             "{\\rtf1\\ansi words{\\super\\chftn}{\\footnote \\pard\\plain {\\super\\chftn} "
             "first note}, more{\\super\\chftn}{\\footnote {\\super\\chftn} second note}.\\par}");
    QVERIFY(edit.FindText("second note", 0, edit.TextLength()).start > 0); // the notes stay
    const auto clickAt = [&](int position) {
        QTextCursor at(edit.document());
        at.setPosition(position);
        const QRect mark = edit.cursorRect(at);
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {},
                          QPoint(mark.center().x() + 2, mark.center().y()));
    };
    const int second = edit.Text().indexOf(QStringLiteral("more")) + 4;
    clickAt(second);
    QTRY_VERIFY(edit.NotePopup());
    QWidget *popup = edit.NotePopup();
    QCOMPARE(qobject_cast<QLabel *>(popup)->text(), QStringLiteral("2 second note"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(popup);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8("حاشية 2"));
    QVERIFY(accessible->role() != QAccessible::NoRole);
    QVERIFY(edit.viewport()->rect().contains(edit.viewport()->mapFromGlobal(popup->pos())));
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!edit.NotePopup());

    QVERIFY(edit.ShowNoteAt(edit.Text().indexOf(QStringLiteral("words")) + 5));
    QCOMPARE(qobject_cast<QLabel *>(edit.NotePopup())->text(), QStringLiteral("1 first note"));
    // While it shows the pop-up takes the mouse, as Qt gives a pop-up every click: one outside it.
    QTest::mouseClick(edit.NotePopup(), Qt::LeftButton, {}, QPoint(-20, -20));
    QTRY_VERIFY(!edit.NotePopup());

    clickAt(2); // inside "words"
    QVERIFY(!edit.NotePopup());
}

QTEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"

namespace {

// The pixels of the grab in exactly that colour, within the rectangle.
int pixelsOf(const QImage &shot, const QRect &within, QRgb colour) {
    int n = 0;
    const QRect r = within.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

constexpr QRgb paperColour = 0xFFFFEC;
constexpr QRgb yellow = 0xFFE27A;
constexpr QRgb selectionColour = 0x308CC6;

} // namespace

// A highlight is drawn under its words and nowhere else; the selection over it shows as the
// selection; the find and the copy see the text alone, and the document (the one printed)
// carries no colour of it.
void TestRichEdit::highlightsDrawnUnderTheText() {
    RichEdit edit;
    edit.SetColours({paperColour, 0x000000, selectionColour, 0xFFFFFF});
    showText(edit, 200,
             "{\\rtf1\\ansi\\\ansicpg1256 \\rtlpar " + escaped(QString::fromUtf8(
                 "كان المطر يهطل على المدينة طوال الليل، والناس نيام.")) + "\\par}");
    const QString word = QString::fromUtf8("المدينة");
    const int start = int(edit.Text().indexOf(word));
    QVERIFY(start > 0);
    const QString before = edit.document()->toHtml();
    edit.SetHighlights({{start, int(word.size()), yellow, {}}});
    QCOMPARE(edit.Highlights().size(), 1);
    QCOMPARE(edit.HighlightAt(start + 2), 0);
    QCOMPARE(edit.HighlightAt(start + int(word.size())), -1);

    const QRect under = gui::spanRect(edit, start, int(word.size()));
    QImage shot = edit.viewport()->grab().toImage();
    QVERIFY2(pixelsOf(shot, under, yellow) > under.width() * under.height() / 3,
             "the highlight's colour fills its words");
    const QRect rest(0, under.bottom() + 4, shot.width(), shot.height() - under.bottom() - 4);
    QCOMPARE(pixelsOf(shot, rest, yellow), 0);
    QCOMPARE(pixelsOf(shot, QRect(0, 0, shot.width(), under.top() - 1), yellow), 0);

    edit.activateWindow();
    edit.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&edit));
    edit.SetSelStart(start);
    edit.SetSelLength(int(word.size()));
    shot = edit.viewport()->grab().toImage();
    QVERIFY2(pixelsOf(shot, under, selectionColour) > under.width() * under.height() / 3,
             "the selection shows over the highlight");
    QGuiApplication::clipboard()->setText("before");
    edit.CopyToClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), word);
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!copied->html().contains(QStringLiteral("#ffe27a"), Qt::CaseInsensitive));
    QCOMPARE(edit.FindText(word, 0, edit.TextLength()).start, start);
    QCOMPARE(edit.document()->toHtml(), before);
}

// A note's mark stands at the end of the highlight's line, in the view; pointing at it, or at
// the highlight's words, shows the note; a highlight without a note has no mark.
void TestRichEdit::aNoteShownAtItsMark() {
    RichEdit edit;
    edit.SetColours({paperColour, 0x000000, selectionColour, 0xFFFFFF});
    showText(edit, 200,
             "{\\rtf1\\ansi\\\ansicpg1256 \\rtlpar " +
                 escaped(QString::fromUtf8("قصير")) + "\\par " +
                 escaped(QString::fromUtf8("سطر ثان فيه كلمات")) + "\\par}");
    const QString word = QString::fromUtf8("كلمات");
    const int start = int(edit.Text().indexOf(word));
    const QString note = QString::fromUtf8("ملاحظة القارئ: see p. 12");
    edit.SetHighlights({{0, 4, yellow, {}}, {start, int(word.size()), yellow, note}});
    QVERIFY(edit.NoteMarkRect(0).isEmpty());
    const QRect mark = edit.NoteMarkRect(1);
    QVERIFY(!mark.isEmpty());
    QVERIFY(edit.viewport()->rect().contains(mark));
    const QRect words = gui::spanRect(edit, start, int(word.size()));
    QVERIFY2(mark.center().y() >= words.top() && mark.center().y() <= words.bottom(),
             "on the highlight's line");
    QVERIFY2(mark.right() <= words.left(), "past its end, on the left of a right-to-left line");
    const QImage shot = edit.viewport()->grab().toImage();
    QCOMPARE(shot.pixel(mark.center()) & 0xFFFFFF, QColor::fromRgb(yellow).darker(130).rgb() & 0xFFFFFF);

    const auto pointAt = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, edit.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(edit.viewport(), &help);
    };
    pointAt(mark.center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), note);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    pointAt(words.center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), note);
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    pointAt(gui::spanRect(edit, 1, 2).center()); // the first highlight: no note
    QTest::qWait(50);
    QVERIFY(!QToolTip::isVisible());
}

// Another text takes the marks of the one before away; a bookmark's ribbon stands beside its
// line, at the start edge of the view.
void TestRichEdit::marksGoWithTheirText() {
    RichEdit edit;
    edit.SetColours({paperColour, 0x000000, selectionColour, 0xFFFFFF});
    showText(edit, 200,
             "{\\rtf1\\ansi\\\ansicpg1256 \\rtlpar " + escaped(QString::fromUtf8("سطر أول")) +
                 "\\par " + escaped(QString::fromUtf8("سطر ثان")) + "\\par}");
    const int second = int(edit.Text().indexOf(QString::fromUtf8("سطر ثان")));
    edit.SetBookmarks({second});
    edit.SetHighlights({{0, 3, yellow, QStringLiteral("n")}});
    const QImage shot = edit.viewport()->grab().toImage();
    const QRect line = gui::spanRect(edit, second, 3);
    const QColor ribbon = QColor::fromRgb(selectionColour);
    QCOMPARE(QColor(shot.pixel(shot.width() - 2, line.center().y())), ribbon);
    QVERIFY(QColor(shot.pixel(shot.width() - 2, gui::spanRect(edit, 0, 3).center().y())) != ribbon);

    edit.LoadFromFile(write("{\\rtf1 another text\\par}"));
    QVERIFY(edit.Highlights().isEmpty());
    QVERIFY(edit.extraSelections().isEmpty());
    const QImage after = edit.viewport()->grab().toImage();
    QCOMPARE(pixelsOf(after, after.rect(), yellow), 0);
    QCOMPARE(pixelsOf(after, QRect(after.width() - 4, 0, 4, after.height()), selectionColour), 0);
}

void TestRichEdit::aHighlightFarDownDrawnInSight_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("scrolled to") << "scroll";
    QTest::newRow("paged to") << "page";
    QTest::newRow("a larger text") << "zoom";
}

// A highlight far below the first screen is drawn once its words come into sight, however the
// view got there.
void TestRichEdit::aHighlightFarDownDrawnInSight() {
    QFETCH(QString, how);
    RichEdit edit;
    edit.SetColours({paperColour, 0x000000, selectionColour, 0xFFFFFF});
    showText(edit, 200, pagedText(60, 0, 0));
    const int deep = int(edit.Text().indexOf(QStringLiteral("word3 "), edit.TextLength() * 4 / 5));
    QVERIFY(deep > 0);
    edit.SetHighlights({{deep, 5, yellow, {}}});
    QCOMPARE(pixelsOf(edit.viewport()->grab().toImage(), edit.viewport()->rect(), yellow), 0);
    if (how == "scroll") {
        edit.ScrollTo(deep, 0.5);
    } else if (how == "page") {
        while (edit.viewport()->rect().intersects(gui::spanRect(edit, deep, 5)) == false && edit.PageDown())
            ;
    } else {
        edit.ScrollTo(deep, 0.9);
        edit.ZoomBy(2);
        edit.ScrollTo(deep, 0.5);
    }
    const QRect under = gui::spanRect(edit, deep, 5);
    QVERIFY(edit.viewport()->rect().contains(under));
    QVERIFY(pixelsOf(edit.viewport()->grab().toImage(), under, yellow) > under.width() * under.height() / 3);
}

// With two pages turned together, the page drawn beside the one in view shows its highlights,
// their notes' marks and its bookmarks too.
void TestRichEdit::marksOnThePageAfter() {
    RichEdit edit;
    edit.SetColours({paperColour, 0x000000, selectionColour, 0xFFFFFF});
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int n = 0; n < 40; ++n)
        rtf += "line " + QByteArray::number(n) + "\\par ";
    showText(edit, 200, rtf + "}");
    // The last paragraph of the page after the one in view.
    QVERIFY(edit.PageDown() && edit.PageDown());
    const int marked = edit.document()->findBlock(edit.TopPosition()).previous().position();
    edit.ScrollTo(0, 0);
    edit.SetPagesTurned(2);
    const auto pageAfter = [&](const QString &note) {
        edit.SetHighlights({{marked, 4, yellow, note}});
        QImage page(edit.viewport()->size(), QImage::Format_RGB32);
        page.fill(paperColour);
        QPainter painter(&page);
        edit.DrawPageAfter(painter, 1);
        return page;
    };
    edit.SetBookmarks({marked});
    const QImage bare = pageAfter({});
    const QImage page = pageAfter(QStringLiteral("a note"));
    QVERIFY2(pixelsOf(page, page.rect(), yellow) > 20, "the highlight");
    QVERIFY2(pixelsOf(page, QRect(0, page.height() / 2, 4, page.height() / 2), selectionColour) > 4,
             "the ribbon, low on the page");
    // The note's mark: what the note adds, beside the marked line at the page's foot.
    QRect added;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != bare.pixel(x, y))
                added |= QRect(x, y, 1, 1);
    QVERIFY2(added.width() >= 4 && added.top() > page.height() / 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(added.x()).arg(added.y())
                            .arg(added.width()).arg(added.height())));
}
