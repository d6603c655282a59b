#pragma once

#include <QString>
#include <QStringList>

// The work store: the chapter titles, one a line, as loaded from the table of contents.
class WorkStore {
public:
    // Replaces the whole content with the paragraphs of the file, read by the loading rule.
    void Load(const QString &file);
    // The number of lines, an empty last line not counted: the chapter count.
    int Count() const;
    // Line i, 0 <= i < Count(), without its line break.
    QString Line(int i) const;

private:
    QStringList m_lines{QString()};
};
