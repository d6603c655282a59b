// SPDX-License-Identifier: MIT
#include "readercommands.h"

#include "platform/guard.h"

#include <QAction>
#include <QList>
#include <QWidget>

void bindReaderCommands(QWidget *reader, QWidget *text, std::function<void(ReaderCommand)> run) {
    for (const ReaderCommandRow &row : readerCommands) {
        auto *action = new QAction(row.name.toString(), text);
        QList<QKeySequence> keys;
        // Key_unknown marks an entry without a key and is left out; a command left with no keys
        // still gets its action.
        for (QKeyCombination key : row.keys) {
            if (key.key() != Qt::Key_unknown)
                keys << QKeySequence(key);
        }
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        text->addAction(action);
        if (row.reach == CommandReach::Reader)
            reader->addAction(action);
        // The view is the context of both the connection and the queued call, so a call still
        // waiting when the view is destroyed is dropped. The lambdas copy `run`, which ends with
        // this function.
        connectGuarded(action, &QAction::triggered, text, [text, run, command = row.command] {
            QMetaObject::invokeMethod(
                text, [run, command] { guarded([&] { run(command); }); }, Qt::QueuedConnection);
        });
    }
}
