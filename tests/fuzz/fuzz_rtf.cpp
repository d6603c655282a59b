// SPDX-License-Identifier: MIT
// libFuzzer target for the loading rule and the RTF reader: any bytes must load into a
// document, or fail with the loading rule's own error, without a crash, a hang or runaway
// memory, into text no longer than the data and free of control characters but the tab.
// Small inputs are laid out too, so that every format the reader makes is exercised.

#include "base/error.h"
#include "richtext/documentsink.h"
#include "richtext/loading.h"
#include "support/reader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    QTextDocument document;
    try {
        DocumentSink sink(document);
        readRichText(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), sink);
    } catch (const Error &) {
        return 0;
    }
    // Every character the reader writes comes from at least one byte of the data.
    const QString text = document.toRawText();
    if (text.size() > qsizetype(size))
        __builtin_trap();
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control && c != u'\t')
            __builtin_trap();
    }
    if (size <= 4096) {
        document.setTextWidth(support::readerTextWidth);
        document.documentLayout()->documentSize();
    }
    return 0;
}
