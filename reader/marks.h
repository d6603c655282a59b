// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A reader's mark in a chapter: a bookmark on a line, or a highlight of a passage with its
// colour and, when the reader wrote one, its note. It is anchored twice over, as the W3C Web
// Annotation model anchors a passage: by where it stood (a text position) and by what it
// quoted, with the characters around it (a text quote), so a new edition of the book that
// moved the words still finds them.
struct Mark {
    enum Kind { Bookmark, Highlight };

    QString id; // unique among the book's marks
    Kind kind = Highlight;
    int chapter = 0;  // from 1
    int position = 0; // a position of the chapter's document, an index into its toRawText()
    int length = 0;   // the positions it covers; a bookmark covers its line's first words
    QString exact;    // the text of those positions when the mark was made
    QString prefix;   // up to markContext characters before it, and after it
    QString suffix;
    int colour = 0;  // a highlight's colour, 0 … markColours - 1
    QString note;    // a highlight's note; empty for none
    QDateTime made;  // when it was made, in UTC
    // Not found again in the chapter it was last anchored in; kept and listed apart, never
    // dropped, and found again should its words come back.
    bool orphaned = false;
    // Keys a newer program wrote into the mark, written back as they were read.
    QJsonObject kept;

    QJsonObject toJson() const;
    // A mark as stored; none when the object lacks what a mark needs (its id, a kind, a
    // chapter from 1, a position and length that are not negative, its quoted text).
    static std::optional<Mark> fromJson(const QJsonObject &object);
};

// The number of highlight colours, and the characters of context kept each side of a quote.
inline constexpr int markColours = 4;
inline constexpr int markContext = 32;

// A fresh mark id.
QString newMarkId();
