#include "messages.h"

#include "application.h"

#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, const QString &text) {
    QMessageBox box(icon, Application::instance().title(), text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace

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
