// SPDX-License-Identifier: MIT
#include "edit.h"

#include "colour.h"
#include "guard.h"
#include "keyboard.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int markPadding = 3;

// The direction of the first letter with one; none gives right to left, the book's own.
Qt::LayoutDirection directionOf(const QString &text) {
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirL)
            return Qt::LeftToRight;
        if (d == QChar::DirR || d == QChar::DirAL)
            return Qt::RightToLeft;
    }
    return Qt::RightToLeft;
}

} // namespace

Edit::Edit(QWidget *parent) : QLineEdit(parent) {
    // Leading: the right edge while the box runs right to left, the left edge otherwise.
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    connectGuarded(this, &QLineEdit::textChanged, this, [this] { followText(); });
    if (KeyboardMode *mode = keyboardMode())
        connectGuarded(mode, &KeyboardMode::changed, this, [this] { update(); });
    followText();
}

void Edit::SetColours(const TextColours &colours) {
    setTextColours(*this, colours);
}

QString Edit::modeMark() {
    return keyboardTypesArabic() ? QStringLiteral("ع") : QStringLiteral("EN");
}

// The text takes its direction, and the mark the end its text does not start from.
void Edit::followText() {
    const Qt::LayoutDirection direction = directionOf(text());
    setLayoutDirection(direction);
    const int room = markWidth() + 2 * markPadding;
    if (direction == Qt::RightToLeft)
        setTextMargins(room, 0, 0, 0);
    else
        setTextMargins(0, 0, room, 0);
}

void Edit::changeEvent(QEvent *event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        followText(); // the mark's room
}

// The box's face, smaller: a font set in pixels keeps its unit.
QFont Edit::markFont() const {
    QFont f = font();
    constexpr double scale = 0.85;
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * scale);
    else
        f.setPixelSize(std::max(1, int(f.pixelSize() * scale)));
    return f;
}

int Edit::markWidth() const {
    const QFontMetrics metrics(markFont());
    return std::max(metrics.horizontalAdvance(QStringLiteral("ع")),
                    metrics.horizontalAdvance(QStringLiteral("EN")));
}

void Edit::paintEvent(QPaintEvent *event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setFont(markFont());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    QRect room = rect().adjusted(frame + markPadding, 0, -frame - markPadding, 0);
    const bool left = layoutDirection() == Qt::RightToLeft;
    if (left)
        room.setWidth(markWidth());
    else
        room.setLeft(room.right() - markWidth());
    painter.drawText(room, Qt::AlignHCenter | Qt::AlignVCenter, modeMark());
}
