// SPDX-License-Identifier: MIT
#pragma once

#include "platform/keypreview.h"

#include <QRect>
#include <QRgb>
#include <QWidget>

class QLabel;
class RichEdit;

// The reading view: the reader's text view alone on the whole screen, on the book's paper, the
// chapter's title at its head and the text in a centred column of about seventy characters of
// its running text. It takes the reader's own control while it is up, so the chapter, the
// selection, the find and the text size stay the window's; it gives the control back where it
// was. Both ways the line at the top of the view stays the top line.
class ReadingView : public QWidget {
    Q_OBJECT
public:
    // A window of the reader's; Escape in it gives the text view back (so does F11, the
    // reader's command, which goes with the text view).
    explicit ReadingView(QWidget *reader);

    // Takes the text view from its window onto the whole screen that window is on.
    void enter(RichEdit *text, const QString &title);
    // Gives the text view back to its window, in its old place, with the line now at the top
    // of the reading view at its top (the line it came with, when the reader has not moved).
    void leave();
    // The paper around the column; the title is drawn in the text view's ink.
    void SetPaper(QRgb paper);
    bool isActive() const { return m_text != nullptr; }
    // Another chapter is on show: its title at the head, the column measured for its text.
    void chapterChanged(const QString &title);

    QLabel *const title;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeColumn();
    int columnWidth() const;
    void sizeStepChanged(int top);

    KeyPreview m_keys;
    RichEdit *m_text = nullptr;
    // Where the text view came from.
    QWidget *m_home = nullptr;
    QRect m_homeRect;
    int m_homeFrame = 0;
    int m_cameWith = 0; // the position at its top when it came
    int m_shownAt = -1; // where the reading view showed that line; -1 once another chapter came
    QMetaObject::Connection m_sizeWatch;
};
