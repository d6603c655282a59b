// SPDX-License-Identifier: MIT
#include "messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

namespace {

QString &caption() {
    static QString text;
    return text;
}

// Room for the caption in the desktop's title bar: its text in a bold face, and the title
// bar's own buttons beside it.
constexpr int titleBarButtons = 120;

int captionWidth(const QWidget &box) {
    QFont bold = box.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + titleBarButtons;
}

// A box never narrower than its caption: the desktop would cut the caption short. The box
// sizes itself to what its layout needs, so an empty row of that width goes below its text.
class Box : public QMessageBox {
public:
    Box(Icon icon, const QString &title, const QString &text)
        : QMessageBox(icon, title, text, QMessageBox::Ok) {
        auto *grid = static_cast<QGridLayout *>(layout());
        grid->addItem(new QSpacerItem(captionWidth(*this), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
};

void showBox(QMessageBox::Icon icon, const QString &text) {
    // The window the box was opened over has the keyboard again once it goes.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    Box box(icon, caption(), text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    if (previous && previous->isVisible())
        previous->activateWindow();
}

} // namespace

void setBoxCaption(const QString &text) {
    caption() = text;
}

QString errorBoxText(const QString &message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString &message) {
    showBox(QMessageBox::Critical, errorBoxText(message));
}

void showMessage(const QString &text) {
    showBox(QMessageBox::NoIcon, text);
}
