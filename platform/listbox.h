#pragma once

#include <QListWidget>

// The list box: one column of text rows in the order they were added, a flat one-pixel border
// and rows of a fixed height.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    ListBox(QWidget *parent, int rowHeight);

    void add(const QString &text);

private:
    int m_rowHeight;
};
