// SPDX-License-Identifier: MIT
#include "findbar.h"

#include "book.h"
#include "chapterfind.h"
#include "platform/colour.h"
#include "platform/edit.h"
#include "platform/guard.h"
#include "platform/keypreview.h"
#include "platform/messages.h"
#include "platform/notice.h"
#include "richtext/control/richedit.h"

#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr int margin = 8;
constexpr int boxWidth = 260;
} // namespace

// The mode comes as a function because findNext asks it at each search, so a choice changed while
// the strip is open counts from the next Enter on.
FindBar::FindBar(QWidget *parent, std::function<FindMode()> mode)
    : QWidget(parent), box(new Edit(this)), notice(new Notice(this, QRect())),
      m_caption(new QLabel(QStringLiteral("البحث في الفصل:"), this)), m_mode(std::move(mode)) {
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    box->setAccessibleName(m_caption->text());
    m_caption->setBuddy(box);
    notice->setObjectName(QStringLiteral("FindBarNotice"));
    // The filter sees Enter and Escape before the box does; without it neither key would reach
    // findNext or close.
    box->installEventFilter(this);
    hide();
}

// Borrows the text view until close. The focus goes to the box, so the text is told to keep its
// selection visible without it. Opening again while open selects the typed words, ready to be
// replaced.
void FindBar::open(RichEdit *text) {
    m_text = text;
    text->ShowSelectionUnfocused(true);
    show();
    raise();
    box->setFocus();
    box->selectAll();
}

void FindBar::close() {
    // Closing a strip already hidden must do nothing, or it would pull the focus into the text.
    if (isHidden())
        return;
    hide();
    if (!m_text)
        return;
    m_text->ShowSelectionUnfocused(false);
    m_text->setFocus();
    m_text = nullptr;
}

void FindBar::SetColours(QRgb paper, QRgb ink) {
    setRoleColour(*this, QPalette::Window, paper);
    setRoleColour(*m_caption, QPalette::WindowText, ink);
}

// The caption and the box from the right, the quiet line beside them to the left.
void FindBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const int h = height() - 2 * margin;
    const int caption = m_caption->sizeHint().width();
    m_caption->setGeometry(width() - margin - caption, margin, caption, h);
    // Laid out from the right edge: at width 1000 with a caption of 100, the box spans 624 to 884
    // and the notice 8 to 616. In a narrow strip the notice shrinks to zero width, never below.
    const int boxRight = width() - 2 * margin - caption;
    box->setGeometry(boxRight - boxWidth, margin, boxWidth, h);
    notice->SetArea(QRect(margin, margin, qMax(0, boxRight - boxWidth - 2 * margin), h));
}

bool FindBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isEnter(key)) {
            guarded([this] { findNext(); });
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The box keeps the focus; the text shows the occurrence selected.
void FindBar::findNext() {
    if (!m_text || box->Text().isEmpty())
        return;
    const ChapterFound result = findInChapter(*m_text, box->Text(), m_mode());
    // Returning here leaves the text's selection as it was, so the next find starts from the same
    // place.
    if (result.found.start == -1) {
        showMessage(noSearchResults());
        box->setFocus();
        return;
    }
    // A find that did not start over takes down the line left by an earlier one.
    if (result.startedOver)
        notice->say(findStartedOver());
    else
        notice->hide();
    showFound(*m_text, result.found);
}
