// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <memory>

class DocumentParts;
class QPainter;
class QTextDocument;

// The header and footer of the pages of one print job, as the document's parts give them:
// each drawn at the text block's width, the header at the block's top and the footer at its
// foot, with their page fields reading the page's number in the job. The text goes between.
// A page whose footer has no page field (or that has no footer) gets its number all the same,
// centred on a line of its own at the footer's foot, in the footer's face (the running text's
// where there is no footer); a document without text gets none.
class HeaderFooter {
public:
    explicit HeaderFooter(const QTextDocument &body);

    // Draws the header and footer of page `page` (from 1) in `block` and returns the part of
    // the block left for the text.
    QRect draw(QPainter &painter, int page, const QRect &block) const;

private:
    // The page's footer with the line that numbers it, when it has no page field of its own.
    std::unique_ptr<QTextDocument> numberedFooter(const QTextDocument *footer) const;

    const DocumentParts *m_parts;
    QFont m_textFont;   // the face of the running text
    bool m_numbered;    // the pages are numbered: the document has text
};
