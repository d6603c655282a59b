// SPDX-License-Identifier: MIT
#pragma once

#include "richtextsink.h"

#include <QTextCursor>
#include <array>
#include <memory>
#include <vector>

class QTextDocument;
class QTextTable;

// Writes what a reader reads into a document, one block per paragraph, a table as a
// QTextTable; page headers and footers into the document's parts (DocumentParts). A run too long
// to lay out without a break point is given one (unbrokenruns.h).
class DocumentSink : public RichTextSink {
public:
    explicit DocumentSink(QTextDocument &document);
    ~DocumentSink() override;

    void text(QStringView text, const QTextCharFormat &format) override;
    void paragraphEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) override;
    void finish(const QTextBlockFormat &format, const QTextCharFormat &mark) override;
    RichTextSink *pagePart(DocumentParts::Part part) override;
    void pageRules(bool titlePage, bool facingPages) override;
    void paragraphDepth(int depth) override;
    void cellEnd(const QTextBlockFormat &format, const QTextCharFormat &mark) override;
    void rowEnd(const TableRowFormat &row) override;
    void rowDefinition(const TableRowFormat &row) override;

    // Tables nest no deeper: each level lays its cells out more than once, so the cost of a
    // deeper one grows as a power of its depth.
    static constexpr int maxDepth = 4;
    // On a table's format: its rows are laid out from the right, their first cell in the last
    // column, as a right-to-left row stands (QTextTable lays out from the left alone).
    static constexpr int MirroredTableProperty = QTextFormat::UserProperty + 2;

private:
    // A table being written and where its writing stands.
    struct Level {
        QTextTable *table = nullptr;
        int row = 0;
        int column = 0;
        bool cellOpen = true;
        bool rowOpen = true;
        bool mirrored = false; // the table's rows go from its last column
        int widestRow = 0;           // the most cells a row's format gave
        int rows = 1;                // the rows the table holds, those made ahead included
        std::vector<int> mergeStart; // by column: the row a vertical merge began in
    };
    void openCell();
    void startRow(Level &level);
    // The table column of a row's cell, counted from the row's start.
    static int columnOf(const Level &level, int cell, int cells);
    void closeTable();
    // The rows made ahead of the text go again.
    static void dropRowsAhead(Level &level);
    void formatRow(Level &level, const TableRowFormat &row);

    std::vector<Level> m_levels;
    TableRowFormat m_definition; // the row definition in force
    QTextDocument &m_document;
    QTextCursor m_cursor;
    qsizetype m_unbroken = 0; // the characters since the paragraph's last break point
    std::array<std::unique_ptr<DocumentSink>, DocumentParts::PartCount> m_parts;
};
