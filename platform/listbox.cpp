#include "listbox.h"

ListBox::ListBox(QWidget *parent, const QRect &rect, int rowHeight)
    : QListWidget(parent), m_rowHeight(rowHeight) {
    setGeometry(rect);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setUniformItemSizes(true);
    setSortingEnabled(false);
}

void ListBox::add(const QString &text) {
    auto *item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, m_rowHeight));
}
