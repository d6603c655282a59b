// SPDX-License-Identifier: MIT
#pragma once

#include "reader/commands.h"

#include <functional>

class QWidget;

// Binds the reader's commands to their keys: one QAction a command, bound to the text view
// with its children, so that its keys go with the view wherever it stands (the reader's window
// or the reading view, which borrows it); a command that reaches the whole reader is bound to
// the reader's window too. Each key runs `run` with its command through the handler guard, from
// the event loop once the key's delivery is over (a box the command opens must take input). The
// actions belong to the text view.
void bindReaderCommands(QWidget *reader, QWidget *text, std::function<void(ReaderCommand)> run);
