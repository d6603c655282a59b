// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractSlider>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QToolButton;

// The book's chapters by their lengths in characters, to tell a place in the book as a share of
// it and back.
class BookLengths {
public:
    BookLengths() = default;
    explicit BookLengths(std::vector<int> chapters);

    bool known() const { return m_total > 0; }
    int chapters() const { return int(m_chapters.size()); }
    // The share of the book before `position` of chapter n (from 1), 0 … 1.
    double share(int chapter, int position) const;
    double chapterStart(int chapter) const { return share(chapter, 0); }
    // The chapter holding the share and the position in it.
    std::pair<int, int> placeAt(double share) const;

private:
    std::vector<int> m_chapters;
    qint64 m_total = 0;
};

// The characters a reader reads in a minute, on average (about 180 words of Arabic prose).
inline constexpr int charactersPerMinute = 1000;

// Where the reading window stands in its chapter: what its foot says.
struct ReadingProgress {
    QString title;
    int chapter = 0; // from 1; 0 for none
    int page = 1;    // the pages: screens of whole lines at the current size, from the start
    int pages = 1;
    int shown = 1;    // the pages side by side
    int position = 0; // the first position of the line at the top
    int length = 0;   // the chapter's characters

    bool operator==(const ReadingProgress &) const = default;
};

// "صفحة 3 من 12", or with two pages on show "صفحة 3–4 من 12"
QString pageText(int page, int shown, int pages);
// The time left in the chapter from the position on, as an estimate: "نحو 4 دقائق باقية في الفصل".
QString timeLeftText(int charactersLeft);
// "34٪ من الكتاب"
QString shareText(double share);

// The thin bar of the whole book under the reading window's text, filled from the right to the
// place read, a mark at each chapter's start. A click takes the reader to the place under it;
// the arrows step from chapter start to chapter start (Left and Down onward, Right and Up back),
// Home and End to the first and the last chapter. A screen reader finds a slider whose value is
// said in words: the share read and the chapter.
class BookBar : public QAbstractSlider {
    Q_OBJECT
public:
    static constexpr int steps = 1000; // the value's range: thousandths of the book

    explicit BookBar(QWidget *parent);
    void SetBook(const BookLengths &book) { m_book = book; update(); }
    void SetPlace(int chapter, double share, const QString &chapterTitle);
    void SetColours(QRgb paper, QRgb ink, QRgb mark);
    // The value as a screen reader says it.
    QString valueText() const;
    QSize sizeHint() const override;

signals:
    // A place chosen on the bar: the chapter (from 1) and the position in it.
    void placeChosen(int chapter, int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseChapter(int chapter);

    BookLengths m_book;
    int m_chapter = 0;
    QString m_title;
    QRgb m_paper = 0xFFFFFF, m_ink = 0, m_mark = 0x808080;
};

// The reading window's foot: the chapter's title, the page, the share of the book and the time
// left in the chapter on one line, the bar of the book below them, and at its end two buttons
// that open the book's marks and the reading settings (also on their keys and the text's menu).
class ReadingFoot : public QWidget {
    Q_OBJECT
public:
    explicit ReadingFoot(QWidget *parent);
    void SetBook(const BookLengths &book);
    void SetProgress(const ReadingProgress &progress);
    void SetColours(QRgb paper, QRgb ink, QRgb quiet);
    // The words in the book's face, a little smaller than its text.
    void SetFace(const QFont &face);
    int heightFor() const;

    QLabel *const title;
    QLabel *const page;
    QLabel *const share;
    QLabel *const timeLeft;
    BookBar *const bar;
    QToolButton *const marksButton;
    QToolButton *const settingsButton;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void say();

    BookLengths m_book;
    ReadingProgress m_progress;
};
