// SPDX-License-Identifier: MIT
#include "textwarmup.h"

#include "richtext/control/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>

namespace {

struct Face {
    const char *family; // as the chapters name it
    qreal points;
    bool bold;
    bool italic;
};

constexpr char bookFace[] = "Noto Naskh Arabic";
constexpr char latinFace[] = "Times New Roman";

constexpr Face chapterFaces[] = {
    {bookFace, 14, false, false},  // the body
    {bookFace, 14, true, false},   // bold in the body
    {bookFace, 14, false, true},   // italic in the body
    {bookFace, 22, true, false},   // the chapter heading
    {bookFace, 17, true, false},   // a sub-heading
    {latinFace, 13, false, false}, // Latin words
    {latinFace, 13, true, false},  // in bold
    {latinFace, 13, false, true},  // in italic
};

QTextCharFormat charFormat(const Face &face) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromLatin1(face.family)});
    format.setFontPointSize(face.points);
    if (face.bold)
        format.setFontWeight(QFont::Bold);
    if (face.italic)
        format.setFontItalic(true);
    return format;
}

} // namespace

QList<QTextCharFormat> chapterFormats() {
    QList<QTextCharFormat> formats;
    for (const Face &face : chapterFaces)
        formats.append(charFormat(face));
    return formats;
}

void warmUpText(const RichEdit &view) {
    QTextDocument text;
    text.setDefaultFont(view.font());
    text.documentLayout()->setPaintDevice(view.document()->documentLayout()->paintDevice());
    QTextBlockFormat rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    QTextCursor cursor(&text);
    cursor.setBlockFormat(rightToLeft);
    // Letters with their marks, the book's punctuation and digits; Latin in the Latin font.
    const QString arabic = QStringLiteral("قالَ البحّارُ: «شِباكٌ» في المرفأِ، سنة 1987؛ لماذا؟ § ° ×");
    const QString latin = QStringLiteral("Henrik Olsen, Stella Maris 1987!");
    bool first = true;
    for (const Face &face : chapterFaces) {
        if (!std::exchange(first, false))
            cursor.insertBlock(rightToLeft);
        cursor.insertText(face.family == latinFace ? latin : arabic, charFormat(face));
    }
    text.setTextWidth(view.viewport()->width());
    text.size(); // lays every line out
}
