// SPDX-License-Identifier: MIT
#pragma once

#include "bookidentity.h"
#include "marks.h"
#include "readingsettings.h"

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

// Where the reader stood: the chapter on show, the first position of the line at the top of
// its view and the text size step.
struct ReaderPlace {
    int chapter = 0; // from 1
    int top = 0;     // a rich-text position
    int sizeStep = 0;

    bool operator==(const ReaderPlace &) const = default;
};

// How the reader's find matches: only whole words, every form of a word.
struct FindChoices {
    bool wholeWords = false;
    bool allForms = false;

    bool operator==(const FindChoices &) const = default;
};

// The reader's state for one book, kept between runs in one store per book:
// <configuration directory>/qavelund/books/<the identity's store name>.json. A JSON object in
// sections, each the home of one kind of state:
//   "book"      the identity it was written for (and the edition, the checksum of the bytes)
//   "place"     where the reader stood (ReaderPlace)
//   "window"    the reading window's place and size on the desktop ("x", "y", "width",
//               "height"), out of full screen
//   "settings"  the reading settings (ReadingSettings): "theme", the palette's row (palette.h),
//               "face", "spacing", "measure", "diacritics" and "pages"; "wholeWords" and
//               "allForms", the find's choices (FindChoices)
//   "marks"     the reader's marks: "list", each one a Mark (marks.h) in the order they are
//               kept, and "lastColour", the highlight colour last chosen
// The names of a made book are its identity, not its edition: a book made again finds its
// marks as they were left, and anchors them in its new text. Keys it does not know
// are kept as they were read and written back, so an older program does not lose what a newer
// one keeps; the store is written whole, never a part. A store that cannot be read (cut,
// not JSON, written for another book, not a plain file) is taken as empty.
class ReaderStore {
public:
    // The store of `book`, read now. When the book has none yet, the place file of the
    // programs before the stores (<configuration directory>/qavelund/place) is taken over
    // once: its place goes into this store, which is written, and the old file is removed.
    static ReaderStore open(const BookIdentity &book);
    static QString fileOf(const BookIdentity &book);

    // The place kept, when the store holds a whole one.
    std::optional<ReaderPlace> place() const;
    void setPlace(const ReaderPlace &place);

    // The name of the palette's row the reader is drawn in; the first row when none is kept.
    QString theme() const;
    void setTheme(const QString &theme);

    // The reading settings kept; each one not kept, or of a value this program does not know,
    // is the default's (ReadingSettings), the theme `firstTheme`.
    ReadingSettings readingSettings(const QString &firstTheme) const;
    void setReadingSettings(const ReadingSettings &settings);

    // The find's choices kept; none chosen when none is kept.
    FindChoices findChoices() const;
    void setFindChoices(const FindChoices &choices);

    // The reading window's place and size, when the store holds a whole one of some size.
    std::optional<QRect> readingWindow() const;
    void setReadingWindow(const QRect &geometry);

    // The marks kept, in the order they were set; a stored mark that is not whole is left out
    // of the list but kept in the store, written back as it was read.
    QList<Mark> marks() const;
    void setMarks(const QList<Mark> &marks);

    // The highlight colour last chosen, 0 … markColours - 1; the first when none is kept.
    int lastMarkColour() const;
    void setLastMarkColour(int colour);

    // Writes the store whole; returns whether it was written (a failure leaves the old one).
    bool save();

private:
    ReaderStore(const BookIdentity &book, QJsonObject root);
    void takeOverOldPlace();

    BookIdentity m_book;
    QJsonObject m_root;
};
