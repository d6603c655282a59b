// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The work store: the chapter titles, one a line, as loaded from the table of contents.
class WorkStore {
public:
    // Replaces the whole content with the paragraphs of the data, or of the file, read by the
    // loading rule.
    void LoadFromData(QByteArrayView data);
    void LoadFromFile(const QString &file);
    // The number of lines, an empty last line not counted: the chapter count.
    int count() const;
    // Line i, 0 <= i < count(), without its line break.
    QString line(int i) const;

private:
    QStringList m_lines{QString()};
};
