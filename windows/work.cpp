// SPDX-License-Identifier: MIT
#include "work.h"

#include "richtext/loading.h"

// Keeps one chapter for printing, replaced by each load that succeeds.
TForm1 *Form1 = nullptr;

TForm1::TForm1() : m_printChapter(std::make_unique<QTextDocument>()) {
    setObjectName(QStringLiteral("Form1"));
}

const QTextDocument &TForm1::loadPrintChapter(QByteArrayView data) {
    std::unique_ptr<QTextDocument> loaded = readDocument(data);
    loaded->setDefaultFont(font());
    // Destroys the previous chapter, so references returned earlier end here.
    m_printChapter = std::move(loaded);
    return *m_printChapter;
}
