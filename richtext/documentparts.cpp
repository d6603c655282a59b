// SPDX-License-Identifier: MIT
#include "documentparts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Keeps a document's page headers and footers as a child object of the body document, which
// therefore owns and deletes them. on() finds or creates that child and make() fills it while a
// file is read; afterwards of() finds it, choose() picks the part for a page and numbered() gives
// a copy with the page's number put in.
DocumentParts::DocumentParts(QTextDocument &body) : QObject(&body) {}

DocumentParts::~DocumentParts() = default;

const DocumentParts *DocumentParts::of(const QTextDocument &body) {
    return body.findChild<const DocumentParts *>(QString(), Qt::FindDirectChildrenOnly);
}

DocumentParts &DocumentParts::on(QTextDocument &body) {
    if (auto *parts = body.findChild<DocumentParts *>(QString(), Qt::FindDirectChildrenOnly))
        return *parts;
    return *new DocumentParts(body);
}

QTextDocument &DocumentParts::make(Part part) {
    m_parts[part] = std::make_unique<QTextDocument>();
    m_parts[part]->setUndoRedoEnabled(false);
    return *m_parts[part];
}

const QTextDocument *DocumentParts::choose(Part plain, int page) const {
    // Relies on the enum listing header and footer parts in the same order: Footer (3) plus the
    // offset 2 gives FooterFirst (5).
    const auto part = [this, plain](int offset) { return m_parts[plain + offset].get(); };
    // Returned even when null, so a title page without a part of its own stays blank and doesn't
    // fall back to the plain one.
    if (m_titlePage && page == 1)
        return part(HeaderFirst - Header);
    if (m_facingPages && page % 2 == 0 && part(HeaderLeft - Header))
        return part(HeaderLeft - Header);
    return part(0);
}

std::unique_ptr<QTextDocument> DocumentParts::numbered(const QTextDocument &part, int page) {
    std::unique_ptr<QTextDocument> copy(part.clone());
    const QString number = QString::number(page);
    // Each page field is one fragment of its own format; they are replaced from the end, so
    // the positions of those before stay put.
    QList<std::pair<int, int>> fields;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Fields are only collected here, since editing the text during the walk would upset
            // the block and fragment iterators.
            if (it.fragment().charFormat().boolProperty(PageNumberProperty))
                fields.append({it.fragment().position(), it.fragment().length()});
        }
    }
    for (auto it = fields.crbegin(); it != fields.crend(); ++it) {
        QTextCursor cursor(copy.get());
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
        cursor.insertText(number, cursor.charFormat());
    }
    return copy;
}
