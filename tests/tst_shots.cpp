/*
 * Walks the reader and search windows through one search inside a single session, saving screen
 * and label pictures under /tmp/x, which must already exist because save() creates no directories.
 * It checks only that the search window is exposed and a tooltip appears; the pictures are
 * compared with nothing.
 */
#include "gui/gui.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "windows/book.h"
#include "windows/search.h"
#include "windows/windowset.h"
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <optional>
class Shots : public QObject {
    Q_OBJECT
private slots:
    void shots() {
        gui::Session s;
        createWindows(s.app);
        bookf->show();
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save("/tmp/x/0-reader-before.png");
        bookf->hide();
        searchf->show();
        QVERIFY(QTest::qWaitForWindowExposed(searchf));
        searchf->Edit1->SetText("زيتون");
        gui::click(searchf, searchf->hotSpot("Label4")->geometry().center());
        QListWidget *list = searchf->ListBox1;
        // visualItemRect() answers in viewport coordinates, hence the mapping to the window; the
        // list needs at least two rows here.
        const QPoint over = list->viewport()->mapTo(searchf, list->visualItemRect(list->item(1)).center());
        gui::move(searchf, over - QPoint(0, 3));
        gui::move(searchf, over);
        QTRY_VERIFY(QToolTip::isVisible());
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save("/tmp/x/1-search.png");
        qWarning() << searchf->Label6->text() << searchf->Label6->layoutDirection() << searchf->Label6->alignment();
        searchf->Label6->grab().save("/tmp/x/l6a.png");
        // U+200F, the invisible right-to-left mark, is the only difference between l6a and l6b.
        searchf->Label6->setText(QString(QChar(0x200F)) + searchf->Label6->text());
        searchf->Label6->grab().save("/tmp/x/l6b.png");
        gui::doubleClickRow(list, 2);
        QTest::qWait(300);
        // focusWidget() is null unless something in the reader has taken focus by now.
        QTest::keyClick(bookf->focusWidget(), Qt::Key_F3);
        QTest::qWait(400);
        QGuiApplication::primaryScreen()->grabWindow(0).save("/tmp/x/2-walk.png");
    }
};
QTEST_MAIN(Shots)
#include "tst_shots.moc"
