// SPDX-License-Identifier: MIT
#pragma once

#include "platform/keypreview.h"
#include "richtext/arabicfind.h"

#include <QRect>
#include <QRgb>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class BookLengths;
class FindBar;
class ReadingFoot;
class RichEdit;
namespace palette {
struct Theme;
}

// How the reading window sets its text: the measure (characters of running text a line holds),
// the line pitch as a multiple of the type size (none: the book's own spacing) and the pages side
// by side where the window is wide enough for them (one or two).
struct ReadingLayout {
    int measure = 68;
    std::optional<qreal> lineSpacing = 1.8;
    int pages = 2;

    bool operator==(const ReadingLayout &) const = default;
};

// The reading window: the chapter in a window of its own, decorated by the desktop, resizable,
// on the book's paper, in a centred column of whole lines without a scroll bar, or two columns
// side by side as an open book (the first on the right) where the window is wide enough. It takes
// the reader's own text view while it is up, so the chapter, the selection, the find, the text
// size and the reader's commands stay the reader's; it gives the view back where it was with the
// line at its top still at the top. F11 in it toggles full screen, Ctrl+F opens its find bar,
// Escape closes the bar, else goes back to the reader (unless the reader takes it first: to stop
// reading aloud).
class ReadingView : public QWidget {
    Q_OBJECT
public:
    // What the window asks of its reader: whether an Escape is the reader's (it stops the
    // voice), and the find's choices.
    struct Reader {
        std::function<bool()> escapeTaken;
        std::function<FindMode()> findMode;
    };
    ReadingView(QWidget *reader, Reader asks);

    // Takes the text view from its window into the reading window, in the place and size kept
    // (when it is on a screen), else in a size of its own on the screen the reader is on.
    void enter(RichEdit *text, int chapter, const QString &title,
               std::optional<QRect> kept = std::nullopt);
    // Gives the text view back to its window, in its old place, with the line now at the top
    // of the reading window at its top (the line it came with, when the reader has not moved).
    void leave();
    bool isActive() const { return m_text != nullptr; }
    // Full screen and back to the window's place and size.
    void toggleFullScreen();
    // The find bar, its box focused.
    void openFind();
    // The window's place and size out of full screen, as the reader keeps it.
    QRect keptGeometry() const;

    // The window's paper, its foot's words and bar in the theme's ink.
    void SetTheme(const palette::Theme &theme);
    // The chapters' lengths, for the share of the book read and the bar of the book.
    void SetBook(const BookLengths &book);
    void SetLayout(const ReadingLayout &layout);
    const ReadingLayout &Layout() const { return m_layout; }
    // Another chapter is on show: its title on the window, the column measured for its text.
    void chapterChanged(int chapter, const QString &title);
    // The pages on show side by side: one or two.
    int pagesShown() const;

    FindBar *const findBar;
    // Where the reader is: the chapter's title, the page, the share of the book, the time left.
    ReadingFoot *const foot;

signals:
    // The text view went back to the reader.
    void left();
    // A place in the book chosen on the foot's bar: the chapter (from 1), the position in it.
    void placeChosen(int chapter, int position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void escape();
    void takeChapter(int chapter, const QString &title);
    // The foot told where the reader is, once the changes under way are over.
    void updateFoot();
    void sayWhereTheReaderIs();
    void placeColumns();
    int columnWidth() const;
    void sizeStepChanged(int top);
    QRect firstPlace() const;

    QWidget *const m_facing; // the second page, the one on the left
    KeyPreview m_keys;
    Reader m_reader;
    ReadingLayout m_layout;
    RichEdit *m_text = nullptr;
    QRgb m_paper = 0xFFFFFFFF;
    QRgb m_ink = 0xFF000000;
    int m_chapter = 0;
    QString m_title;
    // Where the text view came from.
    QWidget *m_home = nullptr;
    QRect m_homeRect;
    int m_homeFrame = 0;
    std::optional<qreal> m_homePitch; // the text view's line pitch in its window
    int m_cameWith = 0; // the position at its top when it came
    int m_shownAt = -1; // where the reading window showed that line; -1 once another chapter came
    QTimer m_footDue;
    QMetaObject::Connection m_sizeWatch;
    QMetaObject::Connection m_scrollWatch;
};
