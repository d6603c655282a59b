// SPDX-License-Identifier: MIT
#include "documentsink.h"

#include "unbrokenruns.h"

#include <QTextDocument>
#include <QTextTable>

// Turns a reader's calls into edits at one cursor, kept at the end of the text. The edit block
// opened here closes only in the destructor, so the document's change handling waits until the
// sink is gone. Headers and footers get nested sinks, owned by this one.
DocumentSink::DocumentSink(QTextDocument &document) : m_document(document), m_cursor(&document) {
    m_cursor.beginEditBlock();
}

DocumentSink::~DocumentSink() {
    for (Level &level : m_levels) // the text ended inside these tables
        dropRowsAhead(level);
    for (auto &part : m_parts)
        part.reset(); // each ends its own edit block before the body's
    m_cursor.endEditBlock();
}

RichTextSink *DocumentSink::pagePart(DocumentParts::Part part) {
    // The first sink for a part stands; asking again gives nullptr and leaves its content alone.
    if (m_parts[part])
        return nullptr;
    m_parts[part] = std::make_unique<DocumentSink>(DocumentParts::on(m_document).make(part));
    return m_parts[part].get();
}

void DocumentSink::pageRules(bool titlePage, bool facingPages) {
    DocumentParts &parts = DocumentParts::on(m_document);
    parts.setTitlePage(titlePage);
    parts.setFacingPages(facingPages);
}

void DocumentSink::text(QStringView text, const QTextCharFormat &format) {
    openCell();
    m_cursor.insertText(breakUnbrokenRuns(text, m_unbroken), format);
}

void DocumentSink::paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    openCell();
    finish(format, mark);
    m_cursor.insertBlock(format, mark);
    m_unbroken = 0;
}

void DocumentSink::finish(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    m_cursor.setBlockFormat(format);
    m_cursor.setBlockCharFormat(mark);
}

void DocumentSink::paragraphDepth(int depth) {
    depth = qBound(0, depth, maxDepth);
    while (int(m_levels.size()) > depth)
        closeTable();
    while (int(m_levels.size()) < depth) {
        QTextTableFormat format;
        format.setBorder(0);
        format.setCellSpacing(0);
        format.setCellPadding(3);
        format.setBorderCollapse(true);
        Level level;
        level.mirrored = m_levels.empty() && m_definition.rightToLeft && !m_definition.cells.empty();
        if (level.mirrored) { // and stands at the right, where a right-to-left row starts
            format.setProperty(MirroredTableProperty, true);
            format.setAlignment(Qt::AlignRight);
        }
        const int columns = level.mirrored ? int(m_definition.cells.size()) : 1;
        level.table = m_cursor.insertTable(1, columns, format);
        m_levels.push_back(level);
        startRow(m_levels.back());
    }
    openCell();
}

// The innermost table's next cell, when the one before has ended: the next in its row, or
// the first of a new row; a row longer than the table so far widens it.
void DocumentSink::openCell() {
    if (m_levels.empty() || m_levels.back().cellOpen)
        return;
    Level &level = m_levels.back();
    if (level.rowOpen) {
        level.column += level.mirrored ? -1 : 1;
    } else {
        // Rows are made ahead, as many as the table has: a table finds its cells again after
        // each change of its rows, and row by row that would grow as the square of its size.
        if (++level.row == level.rows) {
            level.table->appendRows(level.rows);
            level.rows *= 2;
        }
        startRow(level);
    }
    if (level.column < 0) { // a mirrored row longer than its definition
        level.table->insertColumns(0, 1);
        level.column = 0;
    }
    if (level.column >= level.table->columns())
        level.table->appendColumns(1);
    m_cursor = level.table->cellAt(level.row, level.column).firstCursorPosition();
    level.cellOpen = true;
    m_unbroken = 0;
}

void DocumentSink::startRow(Level &level) {
    level.column = level.mirrored ? level.table->columns() - 1 : 0;
    level.rowOpen = true;
    level.cellOpen = true;
    m_cursor = level.table->cellAt(level.row, level.column).firstCursorPosition();
}

int DocumentSink::columnOf(const Level &level, int cell, int cells) {
    return level.mirrored ? cells - 1 - cell : cell;
}

void DocumentSink::rowDefinition(const TableRowFormat &row) {
    m_definition = row;
}

void DocumentSink::dropRowsAhead(Level &level) {
    if (level.rows > level.row + 1)
        level.table->removeRows(level.row + 1, level.rows - level.row - 1);
    level.rows = level.row + 1;
}

// The text goes on after the innermost table.
void DocumentSink::closeTable() {
    dropRowsAhead(m_levels.back());
    QTextTable *table = m_levels.back().table;
    m_levels.pop_back();
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
    m_unbroken = 0;
}

void DocumentSink::cellEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) {
    if (m_levels.empty()) { // a cell outside any table is a paragraph
        paragraphEnd(format, mark);
        return;
    }
    openCell();
    finish(format, mark);
    m_levels.back().cellOpen = false;
}

void DocumentSink::rowEnd(const TableRowFormat &row) {
    if (m_levels.empty())
        return;
    Level &level = m_levels.back();
    if (level.rowOpen && level.column + 1 < int(row.cells.size())) {
        // cells the row defines but the text left out stay empty
        while (level.table->columns() < int(row.cells.size()))
            level.table->appendColumns(1);
    }
    formatRow(level, row);
    level.cellOpen = false;
    level.rowOpen = false;
}

namespace {

void setBorders(QTextTableCellFormat &format, const TableRowFormat::Cell &cell) {
    const auto side = [](const TableRowFormat::Border &border, auto setWidth, auto setStyle,
                         auto setBrush) {
        setWidth(border.width);
        setStyle(border.width > 0 ? QTextFrameFormat::BorderStyle_Solid
                                  : QTextFrameFormat::BorderStyle_None);
        setBrush(QBrush(border.colour.isValid() ? border.colour : QColor(Qt::black)));
    };
    side(cell.top, [&](qreal w) { format.setTopBorder(w); },
         [&](QTextFrameFormat::BorderStyle s) { format.setTopBorderStyle(s); },
         [&](const QBrush &b) { format.setTopBorderBrush(b); });
    side(cell.bottom, [&](qreal w) { format.setBottomBorder(w); },
         [&](QTextFrameFormat::BorderStyle s) { format.setBottomBorderStyle(s); },
         [&](const QBrush &b) { format.setBottomBorderBrush(b); });
    side(cell.left, [&](qreal w) { format.setLeftBorder(w); },
         [&](QTextFrameFormat::BorderStyle s) { format.setLeftBorderStyle(s); },
         [&](const QBrush &b) { format.setLeftBorderBrush(b); });
    side(cell.right, [&](qreal w) { format.setRightBorder(w); },
         [&](QTextFrameFormat::BorderStyle s) { format.setRightBorderStyle(s); },
         [&](const QBrush &b) { format.setRightBorderBrush(b); });
}

} // namespace

// The row's cells take their borders and shading; merged cells join the one they continue;
// the first row of the most cells gives the columns their widths.
void DocumentSink::formatRow(Level &level, const TableRowFormat &row) {
    QTextTable *table = level.table;
    const int cells = qMin(int(row.cells.size()), table->columns());
    const auto column = [&](int cell) { return columnOf(level, cell, table->columns()); };
    level.mergeStart.resize(table->columns(), -1);
    for (int c = 0; c < cells; ++c) {
        const TableRowFormat::Cell &cell = row.cells.at(c);
        QTextTableCell tableCell = table->cellAt(level.row, column(c));
        QTextTableCellFormat format = tableCell.format().toTableCellFormat();
        setBorders(format, cell);
        if (cell.shading.isValid())
            format.setBackground(cell.shading);
        tableCell.setFormat(format);
    }
    // Vertical merges first, then horizontal ones, each into the cell it continues.
    for (int c = 0; c < cells; ++c) {
        const int at = column(c);
        if (!row.cells.at(c).mergesWithAbove || level.mergeStart[at] < 0)
            level.mergeStart[at] = level.row;
        else
            table->mergeCells(level.mergeStart[at], at, level.row - level.mergeStart[at] + 1, 1);
    }
    for (int c = 0; c < cells;) {
        int span = 1;
        while (c + span < cells && row.cells.at(c + span).mergesWithPrevious)
            ++span;
        if (span > 1)
            table->mergeCells(level.row, qMin(column(c), column(c + span - 1)), 1, span);
        c += span;
    }
    if (cells > level.widestRow) {
        level.widestRow = cells;
        QTextTableFormat format = table->format();
        QList<QTextLength> widths(table->columns(), QTextLength());
        for (int c = 0; c < cells; ++c)
            widths[column(c)] = QTextLength(QTextLength::FixedLength, row.cells.at(c).width);
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
    }
}
