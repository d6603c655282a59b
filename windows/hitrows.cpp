// SPDX-License-Identifier: MIT
#include "hitrows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr qreal firstColumnShare = 0.42; // of the row's width, the row's own text
constexpr int columnGap = 8;

const QString ellipsis(QChar(0x2026));

// The end of `text` that fits `room` after a "…", cut at a space: whole words only, so no letter
// loses the shape its neighbour gives it; the text itself when it fits whole.
QString fitEnd(const QString &text, const QFontMetricsF &metrics, qreal room) {
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    for (qsizetype space = text.indexOf(u' '); space >= 0; space = text.indexOf(u' ', space + 1)) {
        const QString rest = ellipsis + text.mid(space);
        if (metrics.horizontalAdvance(rest) <= room)
            return rest;
    }
    return metrics.horizontalAdvance(ellipsis) <= room ? ellipsis : QString();
}

// The start of `text` that fits `room` before a "…", cut at a space.
QString fitStart(const QString &text, const QFontMetricsF &metrics, qreal room) {
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    for (qsizetype space = text.lastIndexOf(u' '); space > 0;
         space = text.lastIndexOf(u' ', space - 1)) {
        const QString start = text.left(space) + ellipsis;
        if (metrics.horizontalAdvance(start) <= room)
            return start;
    }
    return metrics.horizontalAdvance(ellipsis) <= room ? ellipsis : QString();
}

QFont boldOf(const QFont &font) {
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace

HitExcerpt fitExcerpt(const HitExcerpt &excerpt, const QFontMetricsF &plain,
                      const QFontMetricsF &bold, qreal width) {
    const qreal hitWidth = bold.horizontalAdvance(excerpt.hit);
    if (hitWidth >= width)
        return {{}, fitStart(excerpt.hit, bold, width), {}};
    const qreal room = width - hitWidth;
    const qreal beforeWidth = plain.horizontalAdvance(excerpt.before);
    const qreal afterWidth = plain.horizontalAdvance(excerpt.after);
    // Each side has half the room, and what one side leaves goes to the other.
    qreal beforeRoom = room / 2, afterRoom = room / 2;
    if (beforeWidth < beforeRoom)
        afterRoom = room - beforeWidth;
    else if (afterWidth < afterRoom)
        beforeRoom = room - afterWidth;
    return {fitEnd(excerpt.before, plain, beforeRoom), excerpt.hit,
            fitStart(excerpt.after, plain, afterRoom)};
}

HitRowDelegate::HitRowDelegate(QObject *parent, std::function<HitExcerpt(int row)> excerpt)
    : QStyledItemDelegate(parent), m_excerpt(std::move(excerpt)) {}

// Right to left: the row's own text from the right edge, the sentence in the rest to its left.
void HitRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QRect row = opt.rect.adjusted(3, 0, -3, 0);
    const int firstWidth = int(row.width() * firstColumnShare);
    const QRect first(row.right() - firstWidth + 1, row.top(), firstWidth, row.height());
    const QRect second(row.left(), row.top(), row.width() - firstWidth - columnGap, row.height());
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(opt.palette.color(QPalette::Normal,
                                      selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->setLayoutDirection(Qt::RightToLeft);
    const QFontMetricsF plain(opt.font);
    painter->drawText(first, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                      plain.elidedText(opt.text, Qt::ElideRight, first.width()));

    const QFont bold = boldOf(opt.font);
    const HitExcerpt cut = fitExcerpt(m_excerpt(index.row()), plain, QFontMetricsF(bold),
                                      second.width());
    const QString text = cut.before + cut.hit + cut.after;
    QTextLayout layout(text, opt.font);
    QTextOption textOption(Qt::AlignRight);
    textOption.setTextDirection(Qt::RightToLeft);
    textOption.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(textOption);
    QTextCharFormat hitFormat;
    hitFormat.setFontWeight(QFont::Bold);
    layout.setFormats({{int(cut.before.size()), int(cut.hit.size()), hitFormat}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(second.width());
    layout.endLayout();
    if (line.isValid()) {
        const qreal top = second.top() + (second.height() - line.height()) / 2;
        layout.draw(painter, QPointF(second.left(), top));
    }
    painter->restore();
}
