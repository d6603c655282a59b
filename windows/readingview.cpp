// SPDX-License-Identifier: MIT
#include "readingview.h"

#include "platform/colour.h"
#include "platform/guard.h"
#include "richtext/control/richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr int measure = 70; // characters of running text a line of the column holds
constexpr int footMargin = 24;

// The face a paragraph's text is set in, as the layout resolves it.
QFont faceOf(const QTextBlock &block) {
    QTextCursor at(block);
    at.movePosition(QTextCursor::NextCharacter);
    return at.charFormat().font().resolve(block.document()->defaultFont());
}

} // namespace

ReadingView::ReadingView(QWidget *reader)
    : QWidget(reader, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      title(new QLabel(this)), m_keys(this, [this](int key) {
          if (key == Qt::Key_Escape)
              leave();
      }) {
    setAccessibleName(QStringLiteral("القراءة على الشاشة كلها"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    title->setAlignment(Qt::AlignCenter);
}

void ReadingView::SetPaper(QRgb paper) {
    setRoleColour(*this, QPalette::Window, paper);
}

void ReadingView::enter(RichEdit *text, const QString &heading) {
    m_home = text->parentWidget();
    m_homeRect = text->geometry();
    m_homeFrame = text->frameStyle();
    m_cameWith = text->TopPosition();
    m_text = text;
    m_sizeWatch = connectGuarded(text, &RichEdit::sizeStepChanged, this,
                                 [this](int top) { emit sizeStepChanged(top); });
    text->setParent(this);
    text->setFrameStyle(QFrame::NoFrame);
    text->show();
    chapterChanged(heading);
    setGeometry(m_home->window()->screen()->geometry());
    showFullScreen();
    raise();
    activateWindow();
    text->setFocus();
    text->ScrollToTop(m_cameWith);
    m_shownAt = text->verticalScrollBar()->value();
}

void ReadingView::leave() {
    RichEdit *text = m_text;
    const bool moved = text->verticalScrollBar()->value() != m_shownAt;
    const int top = moved ? text->TopPosition() : m_cameWith;
    hide();
    disconnect(m_sizeWatch);
    m_text = nullptr;
    text->setParent(m_home);
    text->setGeometry(m_homeRect);
    text->setFrameStyle(m_homeFrame);
    text->show();
    text->ScrollToTop(top);
    m_home->window()->activateWindow();
    text->setFocus();
}

void ReadingView::chapterChanged(const QString &heading) {
    m_shownAt = -1;
    const QTextDocument &document = *m_text->document();
    title->setFont(faceOf(document.firstBlock()));
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, m_text->palette().color(QPalette::Text));
    title->setPalette(ink);
    title->setText(heading);
    title->setVisible(!heading.isEmpty());
    placeColumn();
}

// A larger or smaller text takes a column of its own measure; the line at the top stays.
void ReadingView::sizeStepChanged(int top) {
    placeColumn();
    m_text->ScrollToTop(top);
    m_shownAt = -1;
}

void ReadingView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_text)
        placeColumn();
}

// The title across the head, the column centred below it down to a small margin at the foot.
void ReadingView::placeColumn() {
    const int head = title->isHidden() ? 0 : qCeil(QFontMetricsF(title->font()).height() * 2.5);
    title->setGeometry(0, 0, width(), head);
    const int column = qMin(columnWidth(), width());
    const int top = head > 0 ? head : footMargin;
    m_text->setGeometry((width() - column) / 2, top, column, qMax(0, height() - top - footMargin));
}

// Seventy characters of the chapter's longest paragraph, on average, in its own face and size,
// with the text view's margins and scroll bar around them.
int ReadingView::columnWidth() const {
    const QTextDocument &document = *m_text->document();
    QTextBlock longest = document.firstBlock();
    for (QTextBlock b = longest; b.isValid(); b = b.next()) {
        if (b.length() > longest.length())
            longest = b;
    }
    const QString sample = longest.text().left(10 * measure);
    // Measured on the device the text is laid out for, so a larger text size widens the column.
    QPaintDevice *device = document.documentLayout()->paintDevice();
    const QFontMetricsF metrics(faceOf(longest), device ? device : m_text->viewport());
    const qreal perCharacter = sample.isEmpty() ? metrics.averageCharWidth()
                                                : metrics.horizontalAdvance(sample) / sample.size();
    return qCeil(measure * perCharacter + 2 * document.documentMargin()) +
           m_text->verticalScrollBar()->sizeHint().width() + 2 * m_text->frameWidth();
}
