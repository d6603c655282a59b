#include "workstore.h"

#include "richtext/loading.h"
#include "richtext/paragraphlist.h"

void WorkStore::Load(const QString &file) {
    ParagraphList lines;
    loadRichTextFile(file, lines);
    m_lines = lines.paragraphs();
}

int WorkStore::Count() const {
    const int n = int(m_lines.size());
    return n > 0 && m_lines.last().isEmpty() ? n - 1 : n;
}

QString WorkStore::Line(int i) const {
    return m_lines.value(i);
}
