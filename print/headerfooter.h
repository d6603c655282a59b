// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class DocumentParts;
class QPainter;
class QTextDocument;

// The header and footer of the pages of one print job, as the document's parts give them:
// each drawn at the text block's width, the header at the block's top and the footer at its
// foot, with their page fields reading the page's number in the job. The text goes between.
class HeaderFooter {
public:
    explicit HeaderFooter(const QTextDocument &body);

    // Draws the header and footer of page `page` (from 1) in `block` and returns the part of
    // the block left for the text: the whole block for a page without them.
    QRect draw(QPainter &painter, int page, const QRect &block) const;

private:
    const DocumentParts *m_parts;
};
