// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTextDocument;

// The characters of positions start … end of a document as text read out of it: paragraphs
// apart by line breaks, and in a table the cells of a row by tabs, its rows by line breaks.
// Every other character stands as it is.
QString plainText(const QTextDocument &document, int start, int end);
