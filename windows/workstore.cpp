// SPDX-License-Identifier: MIT
#include "workstore.h"

#include "richtext/loading.h"
#include "richtext/paragraphlist.h"

void WorkStore::LoadFromData(QByteArrayView data) {
    ParagraphList lines;
    // Reading into a local list first keeps the old lines if the read throws.
    readRichText(data, lines);
    m_lines = lines.paragraphs();
}

void WorkStore::LoadFromFile(const QString &file) {
    ParagraphList lines;
    loadRichTextFile(file, lines);
    m_lines = lines.paragraphs();
}

int WorkStore::count() const {
    const int n = int(m_lines.size());
    // The n > 0 test must come first, as last() needs a non-empty list; "A", "", "" counts 2.
    return n > 0 && m_lines.last().isEmpty() ? n - 1 : n;
}

QString WorkStore::line(int i) const {
    // An index outside the list gives an empty string.
    return m_lines.value(i);
}
