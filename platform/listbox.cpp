// SPDX-License-Identifier: MIT
#include "listbox.h"

#include "colour.h"
#include "guard.h"

#include <QScopedValueRollback>

ListBox::ListBox(QWidget *parent, int rowHeight) : QListWidget(parent), m_rowHeight(rowHeight) {
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setUniformItemSizes(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connectGuarded(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_settingFromCode && ItemIndex() != -1 && m_click)
            m_click();
    });
    connectGuarded(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_dblClick)
            m_dblClick();
    });
}

namespace {

// A row that knows its place, for the list's description of it: rows are only ever added at
// the end and cleared together.
class Row : public QListWidgetItem {
public:
    Row(const QString &text, int row, const std::function<QString(int)> &describe)
        : QListWidgetItem(text), m_row(row), m_describe(describe) {}

    QVariant data(int role) const override {
        if (role == Qt::AccessibleTextRole && m_describe)
            return m_describe(m_row);
        return QListWidgetItem::data(role);
    }

private:
    const int m_row;
    const std::function<QString(int)> &m_describe;
};

} // namespace

// The row is made apart from the list and then added: a row made inside the list looks for
// itself among all the rows before it, which made filling a long list slow.
void ListBox::Add(const QString &text) {
    auto *item = new Row(text, count(), m_describe);
    item->setSizeHint(QSize(0, m_rowHeight));
    addItem(item);
}

void ListBox::Clear() {
    clear();
}

int ListBox::ItemIndex() const {
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::SelectRow(int row) {
    setCurrentRow(row);
}

void ListBox::MarkRow(int row) {
    const QScopedValueRollback fromCode(m_settingFromCode, true);
    setCurrentRow(row);
}

void ListBox::SetColours(const TextColours &colours) {
    setTextColours(*this, colours);
}
