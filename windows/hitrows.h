// SPDX-License-Identifier: MIT
#pragma once

// The rows of the search's result list as they are drawn: the row's own text (the find text,
// the spaces and the chapter's title) in the first column, and beside it, in the second, the
// hit's sentence cut to fit, the hit in bold.

#include "hitcontext.h"

#include <QStyledItemDelegate>
#include <functional>

class HitRowDelegate : public QStyledItemDelegate {
public:
    HitRowDelegate(QObject *parent, std::function<HitExcerpt(int row)> excerpt);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    std::function<HitExcerpt(int row)> m_excerpt;
};

// The excerpt cut to fit `width` pixels as `plain` and `bold` measure text: the hit whole
// (cut at its end only when it alone is too wide), the text before it cut at its beginning
// and the text after it at its end, at spaces, each "…" where cut, the room shared between
// them.
HitExcerpt fitExcerpt(const HitExcerpt &excerpt, const QFontMetricsF &plain,
                      const QFontMetricsF &bold, qreal width);
