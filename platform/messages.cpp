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
    Box(Icon icon, const QString &title, const QString &text,
        StandardButtons buttons = QMessageBox::Ok)
        : QMessageBox(icon, title, text, buttons) {
        auto *grid = static_cast<QGridLayout *>(layout());
        grid->addItem(new QSpacerItem(captionWidth(*this), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
};

// Returns the button that closed the box.
int showBox(QMessageBox::Icon icon, const QString &text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    // The window the box was opened over has the keyboard again once it goes.
    const QPointer<QWidget> previous = QApplication::activeWindow();
    Box box(icon, caption(), text, buttons);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (buttons & QMessageBox::Yes) {
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    }
    const int answer = box.exec();
    if (previous && previous->isVisible())
        previous->activateWindow();
    return answer;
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

bool askQuestion(const QString &text) {
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
