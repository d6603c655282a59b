// SPDX-License-Identifier: MIT
#include "plaintext.h"

#include "documentsink.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The text of a stretch of a document's items (paragraphs and tables) within a range; an item
// wholly out of the range adds nothing, not even its separator.
class Reader {
public:
    Reader(int start, int end) : m_start(start), m_end(end) {}

    // The items from `it` up to the end of their frame or cell, apart by line breaks.
    QString items(QTextFrame::iterator it) const {
        QString text;
        bool any = false;
        for (; !it.atEnd(); ++it) {
            QString piece;
            bool inRange = false;
            if (QTextFrame *frame = it.currentFrame()) {
                inRange = frame->firstPosition() <= m_end && frame->lastPosition() >= m_start;
                if (inRange) {
                    if (auto *table = qobject_cast<QTextTable *>(frame))
                        piece = this->table(*table);
                    else
                        piece = items(frame->begin());
                }
            } else {
                const QTextBlock block = it.currentBlock();
                inRange = block.position() <= m_end &&
                          block.position() + block.length() - 1 >= m_start;
                if (inRange) {
                    const int from = qMax(m_start, block.position()) - block.position();
                    const int to = qMin(m_end, block.position() + block.length() - 1) -
                                   block.position();
                    piece = block.text().mid(from, to - from);
                }
            }
            if (!inRange)
                continue;
            if (any)
                text += u'\n';
            text += piece;
            any = true;
        }
        return text;
    }

private:
    // Rows by line breaks, a row's cells by tabs, in reading order: a mirrored table's from
    // its last column.
    QString table(const QTextTable &table) const {
        const bool mirrored = table.format().boolProperty(DocumentSink::MirroredTableProperty);
        QString text;
        bool anyRow = false;
        for (int r = 0; r < table.rows(); ++r) {
            QString row;
            bool anyCell = false;
            for (int i = 0; i < table.columns(); ++i) {
                const int c = mirrored ? table.columns() - 1 - i : i;
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.firstPosition() > m_end ||
                    cell.lastPosition() < m_start)
                    continue; // covered by a merged cell, or out of the range
                if (anyCell)
                    row += u'\t';
                row += items(cell.begin());
                anyCell = true;
            }
            if (!anyCell)
                continue;
            if (anyRow)
                text += u'\n';
            text += row;
            anyRow = true;
        }
        return text;
    }

    int m_start;
    int m_end;
};

} // namespace

QString plainText(const QTextDocument &document, int start, int end) {
    return Reader(start, end).items(document.rootFrame()->begin());
}

namespace {

bool isMirrored(const QTextFrame *frame) {
    const auto *table = qobject_cast<const QTextTable *>(frame);
    return table && table->format().boolProperty(DocumentSink::MirroredTableProperty);
}

bool holdsMirrored(const QTextFrame *frame) {
    for (const QTextFrame *child : frame->childFrames()) {
        if (isMirrored(child) || holdsMirrored(child))
            return true;
    }
    return false;
}

// The positions in reading order. A table's characters are its opening mark, its cells, each
// its own mark and its text, and its closing mark; a mirrored one's rows are taken from their
// last cell.
class Order {
public:
    explicit Order(QList<int> &positions) : m_positions(positions) {}

    // Positions [from, to) of the frame's items.
    void range(const QTextFrame &frame, int from, int to) {
        int at = from;
        for (const QTextFrame *child : frame.childFrames()) {
            const int begins = child->firstPosition() - 1;
            const int ends = child->lastPosition() + 1;
            if (ends <= from || begins >= to)
                continue;
            straight(at, begins);
            if (isMirrored(child))
                mirrored(*static_cast<const QTextTable *>(child));
            else
                range(*child, begins, ends);
            at = ends;
        }
        straight(at, to);
    }

private:
    void straight(int from, int to) {
        for (int p = from; p < to; ++p)
            m_positions.append(p);
    }

    void mirrored(const QTextTable &table) {
        for (int r = 0; r < table.rows(); ++r) {
            for (int c = table.columns() - 1; c >= 0; --c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.row() == r && cell.column() == c) // not covered by a merged cell
                    range(table, cell.firstPosition() - 1, cell.lastPosition());
            }
        }
        m_positions.append(table.lastPosition());
    }

    QList<int> &m_positions;
};

} // namespace

ReadingOrder::ReadingOrder(const QTextDocument &document, const QString &characters)
    : m_text(characters) {
    if (!holdsMirrored(document.rootFrame()))
        return;
    m_positions.reserve(characters.size());
    Order(m_positions).range(*document.rootFrame(), 0, int(characters.size()));
    if (m_positions.size() != characters.size()) { // not the document's characters
        m_positions.clear();
        return;
    }
    m_indices.resize(m_positions.size());
    for (int i = 0; i < m_positions.size(); ++i) {
        m_indices[m_positions[i]] = i;
        m_text[i] = characters[m_positions[i]];
    }
}

int ReadingOrder::position(int index) const {
    return index >= 0 && index < m_positions.size() ? m_positions[index] : index;
}

int ReadingOrder::index(int position) const {
    return position >= 0 && position < m_indices.size() ? m_indices[position] : position;
}
