// SPDX-License-Identifier: MIT
#pragma once

#include "richtext/arabicfind.h"

#include <QWidget>
#include <functional>

class Edit;
class Notice;
class QLabel;
class RichEdit;

// The reading window's own find: a strip with the find box, Ctrl+F opens it with the box focused.
// Enter finds the next occurrence in the chapter as the reader's find does and selects it in the
// text, while the keys stay in the box for the next Enter; a find that started over says so for a
// moment in the strip, a chapter without the text says so in a box. Escape closes the strip and
// gives the focus back to the text.
class FindBar : public QWidget {
    Q_OBJECT
public:
    FindBar(QWidget *parent, std::function<FindMode()> mode);

    void open(RichEdit *text);
    void close();
    void SetColours(QRgb paper, QRgb ink);

    Edit *const box;
    Notice *const notice;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void findNext();

    QLabel *const m_caption;
    std::function<FindMode()> m_mode;
    RichEdit *m_text = nullptr;
};
