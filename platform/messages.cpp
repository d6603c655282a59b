// SPDX-License-Identifier: MIT
#include "messages.h"

#include <QMessageBox>

namespace {

QString &caption() {
    static QString text;
    return text;
}

void showBox(QMessageBox::Icon icon, const QString &text) {
    QMessageBox box(icon, caption(), text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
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
