// SPDX-License-Identifier: MIT
#include "loading.h"

#include "base/error.h"
#include "documentsink.h"
#include "richtextsink.h"
#include "rtfreader.h"
#include "textcharacters.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

// Loads bytes or a file into a sink or a new document. Every entry point ends in readRichText(),
// which picks the RTF reader or the plain-text one by the data's first bytes. Failures leave as
// Error exceptions, so a sink may already have received part of the content when one is thrown.
[[noreturn]] void failToLoad() {
    throw Error(QStringLiteral("Failed to Load Stream"));
}

QByteArray fileData(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(file));
    QByteArray data = in.readAll();
    // readAll() returns whatever it got, so only the error state tells a failed read from a short
    // or empty file.
    if (in.error() != QFileDevice::NoError)
        failToLoad();
    return data;
}

void readPlainText(QByteArrayView data, RichTextSink &sink) {
    QStringDecoder decode("windows-1256");
    if (!decode.isValid())
        failToLoad();
    const QString text = decode(data);
    if (decode.hasError())
        failToLoad();
    const QTextCharFormat chars;
    const QTextBlockFormat block;
    const auto writeLine = [&](qsizetype start, qsizetype end) {
        QString line = text.sliced(start, end - start);
        keepTextCharacters(line);
        sink.text(line, chars);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        writeLine(start, i);
        sink.paragraphEnd(block, chars);
        // CR LF counts as one break: in "a\r\nb" the CR at 1 ends the line, the LF at 2 is skipped
        // and the next line starts at 3.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest after the last break is a paragraph too, even when empty: "a\n" gives two.
    writeLine(start, text.size());
    sink.finish(block, chars);
}

} // namespace

void readRichText(QByteArrayView data, RichTextSink &sink) {
    if (data.startsWith("{\\rtf")) {
        RtfReader(sink).read(data);
        return;
    }
    // Tested after the RTF branch, because RTF can carry raw binary data in which NUL bytes are
    // legitimate.
    if (data.contains('\0'))
        failToLoad();
    readPlainText(data, sink);
}

void loadRichTextFile(const QString &file, RichTextSink &sink) {
    readRichText(fileData(file), sink);
}

std::unique_ptr<QTextDocument> readDocument(QByteArrayView data) {
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    {
        // The inner scope destroys the sink, ending its edit block, before the document is handed
        // out.
        DocumentSink sink(*document);
        readRichText(data, sink);
    }
    return document;
}

std::unique_ptr<QTextDocument> loadDocument(const QString &file) {
    return readDocument(fileData(file));
}
