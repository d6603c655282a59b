#include "listbox.h"

ListBox::ListBox(QWidget *parent, int rowHeight) : QListWidget(parent), m_rowHeight(rowHeight) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setUniformItemSizes(true);
    setSortingEnabled(false);
}

void ListBox::add(const QString &text) {
    auto *item = new QListWidgetItem(text, this);
    item->setSizeHint(QSize(0, m_rowHeight));
}
