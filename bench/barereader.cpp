// SPDX-License-Identifier: MIT
// The floor of the reader's figures: a bare borderless window of the reader's size, centred,
// holding a plain list and a plain read-only text view at the reader's rectangles, and nothing
// else. It links Qt and the program's loading rule alone: the list holds the titles of the table
// of contents (the first argument), a click on row n shows the document of argument n + 1, read
// by the reader's own loading function; F11 puts the text view into a window of its own at the
// place and size the reading window first takes (seven tenths of the screen's free width, nine
// tenths of its height, centred), and F11 or Escape takes it back.

#include "richtext/loading.h"
#include "richtext/paragraphlist.h"
#include "windows/layout.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <string_view>

namespace {

QRect controlRect(const char *name) {
    for (const layout::Control &c : layout::book.controls) {
        if (std::string_view(c.name) == name)
            return c.rect;
    }
    return {};
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return 2;
    QFile contents(args.first());
    if (!contents.open(QIODevice::ReadOnly))
        return 1;
    ParagraphList titles;
    readRichText(contents.readAll(), titles);
    contents.close();

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("bare reader"));
    window.setLayoutDirection(Qt::RightToLeft);
    window.setFixedSize(layout::book.shownSize);
    QListWidget list(&window);
    list.setGeometry(controlRect("ListBox1"));
    list.setUniformItemSizes(true);
    for (const QString &title : titles.paragraphs()) {
        if (title.isEmpty())
            continue;
        auto *item = new QListWidgetItem(title, &list);
        item->setSizeHint(QSize(0, 13)); // the reader's row height
    }
    std::unique_ptr<QTextDocument> shown; // outlives the view that shows it
    QTextEdit text(&window);
    const QRect textRect = controlRect("RichEdit1");
    text.setGeometry(textRect);
    text.setReadOnly(true);
    QObject::connect(&list, &QListWidget::currentRowChanged, [&](int row) {
        if (row + 1 >= args.size())
            return;
        std::unique_ptr<QTextDocument> loaded = loadDocument(args[row + 1]);
        text.setDocument(loaded.get());
        shown = std::move(loaded);
    });
    const auto back = [&] {
        if (text.parentWidget())
            return;
        text.setParent(&window);
        text.setGeometry(textRect);
        text.show();
    };
    QShortcut reading(QKeySequence(Qt::Key_F11), &window, [&] {
        if (!text.parentWidget()) {
            back();
            return;
        }
        const QRect area = window.screen()->availableGeometry();
        const QSize size(area.width() * 7 / 10, area.height() * 9 / 10);
        text.setParent(nullptr, Qt::Window);
        text.setGeometry(QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size));
        text.show();
    });
    reading.setContext(Qt::ApplicationShortcut);
    QShortcut escape(QKeySequence(Qt::Key_Escape), &window, back);
    escape.setContext(Qt::ApplicationShortcut);

    const QRect area = QGuiApplication::primaryScreen()->geometry();
    window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    window.show();
    return app.exec();
}
