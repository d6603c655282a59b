// SPDX-License-Identifier: MIT
#include "headerfooter.h"

#include "richtext/documentparts.h"
#include "richtext/footnotes.h"
#include "richtext/pageformatter.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int gapsPerInch = 6;   // a sixth of an inch between a header or footer and the text
constexpr int largestShare = 4;  // neither takes more than a quarter of the block

// Draws the part at the block's top (or its foot) and returns the height it took, gap included.
int drawPart(QPainter &painter, const QTextDocument *part, int page, const QRect &block,
             bool atFoot) {
    if (!part || part->isEmpty())
        return 0;
    const std::unique_ptr<QTextDocument> numbered = DocumentParts::numbered(*part, page);
    PageFormatter formatter;
    const int height =
        qMin(formatter.height(*numbered, *painter.device(), block.width()), block.height() / largestShare);
    const int top = atFoot ? block.bottom() + 1 - height : block.top();
    formatter.formatRange(*numbered, painter, 0, QRect(block.left(), top, block.width(), height));
    return height + painter.device()->logicalDpiY() / gapsPerInch;
}

bool hasPageField(const QTextDocument &part) {
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().boolProperty(DocumentParts::PageNumberProperty))
                return true;
        }
    }
    return false;
}

} // namespace

// The text's face is that of its middle, where a chapter's running text stands (its title, at
// the top, is larger; its notes, after it, smaller).
HeaderFooter::HeaderFooter(const QTextDocument &body)
    : m_parts(DocumentParts::of(body)), m_numbered(!body.isEmpty()) {
    QTextCursor middle(const_cast<QTextDocument *>(&body));
    middle.setPosition(runningTextEnd(body) / 2);
    m_textFont = middle.charFormat().font();
}

std::unique_ptr<QTextDocument> HeaderFooter::numberedFooter(const QTextDocument *footer) const {
    std::unique_ptr<QTextDocument> part;
    QTextCharFormat face;
    if (footer && !footer->isEmpty()) {
        part.reset(footer->clone());
        QTextCursor end(part.get());
        end.movePosition(QTextCursor::End);
        face = end.charFormat();
        end.insertBlock();
    } else {
        part = std::make_unique<QTextDocument>();
        face.setFont(m_textFont);
    }
    QTextCursor line(part.get());
    line.movePosition(QTextCursor::End);
    QTextBlockFormat centred = line.blockFormat();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(0);
    centred.setBottomMargin(0);
    centred.setTextIndent(0);
    centred.setLeftMargin(0);
    centred.setRightMargin(0);
    line.setBlockFormat(centred);
    face.setProperty(DocumentParts::PageNumberProperty, true);
    line.insertText(QStringLiteral("#"), face);
    return part;
}

QRect HeaderFooter::draw(QPainter &painter, int page, const QRect &block) const {
    QRect text = block;
    if (m_parts)
        text.setTop(block.top() + drawPart(painter, m_parts->header(page), page, block, false));
    const QTextDocument *footer = m_parts ? m_parts->footer(page) : nullptr;
    if (m_numbered && !(footer && hasPageField(*footer))) {
        const std::unique_ptr<QTextDocument> numbered = numberedFooter(footer);
        text.setBottom(block.bottom() - drawPart(painter, numbered.get(), page, block, true));
    } else {
        text.setBottom(block.bottom() - drawPart(painter, footer, page, block, true));
    }
    return text;
}
