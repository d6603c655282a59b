// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <memory>

class QTextDocument;
class RichTextSink;

// The loading rule of every rich-text consumer: data that begin "{\rtf" are read as RTF;
// other data are plain Windows-1256 text, each CR LF, LF or CR ending a line, control
// characters but the tab left out; data that are neither (a NUL byte shows they are not
// text) raise "Failed to Load Stream".
void readRichText(QByteArrayView data, RichTextSink &sink);

// The same for a file; one that cannot be opened raises "Cannot open file <path>", one that
// cannot be read "Failed to Load Stream".
void loadRichTextFile(const QString &file, RichTextSink &sink);

// A new document holding the data, or the file, as the rich-text control shows it.
std::unique_ptr<QTextDocument> readDocument(QByteArrayView data);
std::unique_ptr<QTextDocument> loadDocument(const QString &file);
