// SPDX-License-Identifier: MIT
#pragma once

#include "platform/form.h"
#include "workstore.h"

#include <QTextDocument>
#include <memory>

// The hidden work window: never shown, no skin; it holds the work store, the chapter titles,
// and the chapter the whole-book print prints.
class TForm1 : public Form {
    Q_OBJECT
public:
    TForm1();

    // Replaces the chapter to print with the data's, read by the loading rule in the window's
    // font, as the rich-text control would show it; on failure the chapter held stays.
    const QTextDocument &loadPrintChapter(QByteArrayView data);

    WorkStore contents; // the chapter titles: the book's table of contents

private:
    std::unique_ptr<QTextDocument> m_printChapter;
};

extern TForm1 *Form1;
