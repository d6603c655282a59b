// SPDX-License-Identifier: MIT
// rtftext FILE...: prints the text of each file as the rich-text control reads it, in UTF-8,
// one paragraph a line (a line break inside a paragraph prints as a space). A file that
// cannot be read puts its message on stderr and makes the exit status 1.

#include "base/error.h"
#include "richtext/loading.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: rtftext FILE...\n");
        return 2;
    }
    int status = 0;
    for (const QString &file : files) {
        try {
            const std::unique_ptr<QTextDocument> document = loadDocument(file);
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
                QString line = block.text();
                line.replace(QChar::LineSeparator, QLatin1Char(' '));
                std::fputs(line.toUtf8().append('\n').constData(), stdout);
            }
        } catch (const Error &e) {
            std::fprintf(stderr, "rtftext: %s\n", e.what());
            status = 1;
        }
    }
    return status;
}
