// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class ReaderMarks;

// The book's marks in a list: a group for each chapter in reading order, its bookmarks with
// their line's first words and its highlights with their text and note, in the order they
// stand in it; the marks not found in this edition of the book in a group of their own, last.
// Enter or a double-click opens a mark in the reader (the dialog closes: chosen() names it),
// Delete takes one away after a question, "تصدير" writes them all as Markdown to a file of the
// reader's choice. Every row is read by a screen reader as it is shown.
class MarksList : public QDialog {
    Q_OBJECT
public:
    // Opened over the window the text view stands in; chapterTitle(n) names chapter n.
    MarksList(QWidget *over, ReaderMarks &marks, std::function<QString(int)> chapterTitle);

    // The id of the mark to open once the list has closed; empty when none was chosen.
    const QString &chosen() const { return m_chosen; }

    QTreeWidget *const tree;
    QPushButton *const openButton;
    QPushButton *const removeButton;
    QPushButton *const exportButton;
    QLabel *const status; // what the export wrote, or why the list is empty

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    QString currentId() const;
    void currentChanged();
    void openCurrent();
    void removeCurrent();
    void exportAll();

    ReaderMarks &m_marks;
    std::function<QString(int)> m_chapterTitle;
    QString m_chosen;
};
