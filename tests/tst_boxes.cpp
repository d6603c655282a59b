// SPDX-License-Identifier: MIT
// The message and error boxes in Arabic: Qt's own button says "موافق", the caption is never cut
// (the box is wide enough for it, however short its text), and the boxes read right to left.

#include "platform/messages.h"
#include "platform/translations.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

struct Seen {
    QStringList buttons;
    QString title;
    int width = 0;
    int captionWidth = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

// Reads the box that opens next from the widget itself, then answers it.
Seen readNextBox(const std::function<void()> &open) {
    Seen seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            for (QAbstractButton *b : box->buttons())
                seen.buttons << b->text().remove(QLatin1Char('&'));
            seen.title = box->windowTitle();
            seen.width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            seen.captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            seen.direction = box->layoutDirection();
            poll.stop();
            box->accept();
        }
    });
    poll.start(10);
    open();
    return seen;
}

} // namespace

class TestBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void theBoxesSpeakArabic_data();
    void theBoxesSpeakArabic();
};

void TestBoxes::initTestCase() {
    installArabicTranslations();
}

void TestBoxes::theBoxesSpeakArabic_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("error");
    QTest::newRow("the no-results message") << "Qavelund" << "ليس هناك نتائج للبحث" << false;
    QTest::newRow("a one-letter message") << "Qavelund" << "x" << false;
    QTest::newRow("an error") << "Qavelund" << "Cannot create file /tmp/x" << true;
    QTest::newRow("a long caption") << "Qavelund: a book of the coast, in twelve chapters"
                                    << "x" << false;
}

void TestBoxes::theBoxesSpeakArabic() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(bool, error);
    setBoxCaption(caption);
    const Seen seen = readNextBox([&] { error ? showErrorBox(text) : showMessage(text); });
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("موافق")});
    QCOMPARE(seen.title, caption);
    QVERIFY2(seen.width >= seen.captionWidth + 100,
             qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(seen.captionWidth)));
    QCOMPARE(seen.direction, Qt::RightToLeft);
}

QTEST_MAIN(TestBoxes)
#include "tst_boxes.moc"
