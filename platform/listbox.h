#pragma once

#include <QListWidget>
#include <functional>

// The list box: one column of text rows in the order they were added, a flat one-pixel border
// and rows of a fixed height. At most one row is selected.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    ListBox(QWidget *parent, int rowHeight);

    void add(const QString &text);

    // The selected row, -1 when none is.
    int ItemIndex() const;
    // Selects the row from the program (none for -1 or a row that does not exist); the click
    // handler does not run.
    void SetItemIndex(int row);

    // Runs, through the handler guard, when the user selects another row with the mouse or
    // the keys.
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    // Runs, through the handler guard, on a double-click on a row.
    void onDblClick(std::function<void()> handler) { m_dblClick = std::move(handler); }

private:
    int m_rowHeight;
    bool m_settingFromCode = false;
    std::function<void()> m_click;
    std::function<void()> m_dblClick;
};
