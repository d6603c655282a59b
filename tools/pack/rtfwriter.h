// SPDX-License-Identifier: MIT
#pragma once

#include "chapter.h"

#include <QByteArray>
#include <QDateTime>

// Writes a chapter as a word processor saves it: RTF 1 in code page 1256, 7-bit clean, every
// non-ASCII character a \'hh escape, right-to-left sections and paragraphs, an Arabic font of
// character set 178, A4 paper, a style sheet and a document information group.
QByteArray chapterRtf(const Chapter &chapter, const QString &file, const QDateTime &stamp);

class QTextDocument;

// Writes a document the same way: its headings, emphasis, links (as HYPERLINK fields), list
// items (each with its number or bullet), quotations and tables (rows of cells, as word
// processors write them), right to left. A character the code page lacks is refused.
QByteArray documentRtf(const QTextDocument &document, const QString &file, const QDateTime &stamp);

// The face the chapters name for their Arabic text; the program embeds it.
inline constexpr char bookFace[] = "Noto Naskh Arabic";
