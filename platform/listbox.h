// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"

#include <QListWidget>
#include <functional>

// The list box: one column of text rows in the order they were added, a flat one-pixel border
// and rows of a fixed height. At most one row is selected.
//
// The program changes it only through the verbs below; the list's own ways of changing the
// rows or the selection are kept private, so that whether a change runs the click handler is
// said at every call: SelectRow does as the user does, MarkRow opens nothing.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    ListBox(QWidget *parent, int rowHeight);

    void Add(const QString &text);
    void Clear();

    // What a screen reader hears of row r, asked when it asks; by default the row's text.
    void describeRows(std::function<QString(int row)> describe) { m_describe = std::move(describe); }

    // The selected row, -1 when none is.
    int ItemIndex() const;
    // Selects the row as the user's click does: the click handler runs.
    void SelectRow(int row);
    // Selects the row from the program (none for -1 or a row that does not exist); the click
    // handler does not run.
    void MarkRow(int row);

    void SetColours(const TextColours &colours);

    // Runs, through the handler guard, when the user selects another row with the mouse or
    // the keys.
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    // Runs, through the handler guard, on a double-click on a row.
    void onDblClick(std::function<void()> handler) { m_dblClick = std::move(handler); }

private:
    using QListWidget::addItem;
    using QListWidget::addItems;
    using QListWidget::clear;
    using QListWidget::insertItem;
    using QListWidget::insertItems;
    using QListWidget::setCurrentIndex;
    using QListWidget::setCurrentItem;
    using QListWidget::setCurrentRow;
    using QListWidget::takeItem;

    int m_rowHeight;
    bool m_settingFromCode = false;
    std::function<void()> m_click;
    std::function<void()> m_dblClick;
    std::function<QString(int row)> m_describe;
};
