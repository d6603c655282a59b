// SPDX-License-Identifier: MIT
#include "background.h"

#include "art.h"
#include "palette.h"
#include "reader/palette.h"
#include "scene.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace skin {

namespace {

// Paints one window's background picture into an image. drawBackground picks a drawing routine by
// the window's address; that routine lays down the ground or scene and sets the type, and then the
// border, control frames and buttons go on top. Type passes through drawGiltTitle or drawNote,
// which fit each line to its box with textPath, while a DrawnSizes handed down by reference
// collects the sizes they came out at. Coordinates are layout pixels fitted to each window's
// picture, so a change of layout must be followed here by hand.
QBrush gilt(const QRectF &box) {
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(0xfff4cf));
    g.setColorAt(0.55, QColor(brassLight));
    g.setColorAt(1, QColor(brass));
    return g;
}

// Keeps the smaller of the sizes a line was drawn at.
void note(qreal *smallest, qreal drawn) {
    // Zero means nothing drawn yet, so the first size is taken as it is: 84, then 60, then 70
    // leaves 60. Null is for lines whose size is not kept, such as the publisher's.
    if (smallest && (*smallest == 0 || drawn < *smallest))
        *smallest = drawn;
}

void drawGiltTitle(QPainter &p, const QString &title, const QRectF &box, qreal pixels,
                   DrawnSizes &sizes) {
    qreal drawn = 0;
    const QPainterPath text = textPath(title, bookFont(pixels), box, Qt::AlignHCenter, &drawn);
    note(&sizes.title, drawn);
    // The gradient spans the outline's own bounds rather than the box, so a shrunk title still
    // runs from light to dark brass. The halo follows the size asked for, not the size drawn: 84
    // gives 8.4 even when the text shrinks.
    drawTitle(p, text, gilt(text.boundingRect()), pixels / 10);
}

void drawNote(QPainter &p, const QString &text, const QRectF &box, qreal pixels, QRgb colour,
              Qt::Alignment align = Qt::AlignHCenter, qreal *smallest = nullptr) {
    // Returning before note leaves the recorded size at 0 for a line the picture does not carry.
    if (text.isEmpty())
        return;
    qreal drawn = 0;
    const QPainterPath path = textPath(text, noteFont(pixels), box, align, &drawn);
    note(smallest, drawn);
    drawTitle(p, path, QColor(colour), 3);
}

// A soft dark pool filling the ellipse in `box`, to lift the type set over the scene.
void drawScrim(QPainter &p, const QRectF &box) {
    // A circle of radius 1 about the origin, stretched into the ellipse by the scaling below: a
    // 340 by 170 box scales by 170 and 85. The square's corners lie beyond the radius, where the
    // last stop's zero alpha carries on, so no edge shows.
    QRadialGradient scrim(QPointF(0, 0), 1);
    scrim.setColorAt(0, QColor(10, 26, 43, 150));
    scrim.setColorAt(1, QColor(10, 26, 43, 0));
    p.save();
    p.translate(box.center());
    p.scale(box.width() / 2, box.height() / 2);
    p.fillRect(QRectF(-1, -1, 2, 2), scrim);
    p.restore();
}

// A pointed arch over a rectangle: the window the menu's scene is seen through.
QPainterPath pointedArch(const QRectF &r, qreal rise) {
    // The straight sides end at `spring`: a top of 30 and a rise of 86 put it at 116. The control
    // points nearest the sides stand directly above it, so each curve leaves its side without a
    // kink.
    const qreal mid = r.center().x(), spring = r.top() + rise;
    QPainterPath arch;
    arch.moveTo(r.left(), r.bottom());
    arch.lineTo(r.left(), spring);
    arch.cubicTo(r.left(), spring - rise * 0.75, mid - r.width() * 0.22, r.top() + rise * 0.2, mid,
                 r.top());
    arch.cubicTo(mid + r.width() * 0.22, r.top() + rise * 0.2, r.right(), spring - rise * 0.75,
                 r.right(), spring);
    arch.lineTo(r.right(), r.bottom());
    arch.closeSubpath();
    return arch;
}

// A small lit lighthouse standing on `base`, to mark the windows' title bars.
void drawEmblem(QPainter &p, QPointF base, qreal height) {
    drawLighthouse(p, base, height, height * 0.9);
    p.setPen(QPen(QColor(brassDeep), 1));
    p.drawLine(base + QPointF(-height * 0.3, 0.5), base + QPointF(height * 0.3, 0.5));
}

void drawSplash(QPainter &p, const QRect &r, const BookTitles &t, DrawnSizes &sizes) {
    drawScene(p, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(brass), 1));
    // The half-pixel inset centres the one-pixel pen on a row of pixels; on whole coordinates,
    // antialiasing would smear it over two.
    p.drawRect(QRectF(r).adjusted(6.5, 6.5, -6.5, -6.5));
    p.setPen(QPen(QColor(brassDeep), 1));
    p.drawRect(QRectF(r).adjusted(9.5, 9.5, -9.5, -9.5));
    // The scrims go over the scene but under the type. This one shares its centre, x = 410, with
    // the title, rule and subtitle below, so these move together.
    drawScrim(p, QRectF(240, 3, 340, 170));
    drawScrim(p, QRectF(0, r.height() - 70, 330, 70));
    drawGiltTitle(p, t.title, QRectF(300, 20, 220, 92), 84, sizes);
    drawRule(p, 330, 490, 120);
    drawNote(p, t.subtitle, QRectF(290, 126, 240, 34), 24, ivory, Qt::AlignHCenter,
             &sizes.subtitle);
    drawNote(p, t.publisher, QRectF(24, r.height() - 40, 260, 22), 15, mist, Qt::AlignLeft);
}

void drawMenu(QPainter &p, const QRect &r, const BookTitles &t, DrawnSizes &sizes) {
    drawGround(p, r);
    // The column the menu's buttons stand in.
    QLinearGradient column(QPointF(478, 0), QPointF(r.width(), 0));
    column.setColorAt(0, QColor(0, 0, 0, 90));
    column.setColorAt(1, QColor(0, 0, 0, 30));
    p.fillRect(QRectF(478, 0, r.width() - 478, r.height()), column);
    p.setPen(QPen(QColor(brass), 1));
    // This line and the darker one at 479.5 stand 1.5 pixels either side of x = 478, where the
    // column's shade starts and the diamonds are centred.
    p.drawLine(QPointF(476.5, 40), QPointF(476.5, 440));
    p.setPen(QPen(QColor(brassDeep), 1));
    p.drawLine(QPointF(479.5, 40), QPointF(479.5, 440));
    drawDiamond(p, {478, 36}, 4);
    drawDiamond(p, {478, 444}, 4);

    const QRectF vignette(38, 30, 398, 292);
    const QPainterPath arch = pointedArch(vignette, 86);
    p.save();
    // The clip must be gone before the arch is stroked, or the outer half of each stroke would be
    // cut away.
    p.setClipPath(arch);
    drawScene(p, vignette);
    p.restore();
    p.setBrush(Qt::NoBrush);
    // A wide dark stroke under the two-pixel brass one, showing 1.5 pixels on each side of it.
    p.setPen(QPen(QColor(0, 0, 0, 120), 5));
    p.drawPath(arch);
    p.setPen(QPen(QColor(brass), 2));
    p.drawPath(arch);
    p.setPen(QPen(QColor(brassDeep), 1));
    p.drawPath(pointedArch(vignette.adjusted(-6, -6, 6, 6), 90));
    drawDiamond(p, {vignette.center().x(), vignette.top() - 8}, 4);

    drawGiltTitle(p, t.title, QRectF(38, 330, 398, 84), 80, sizes);
    drawRule(p, 140, 334, 424);
    drawNote(p, t.subtitle, QRectF(38, 432, 398, 34), 24, ivory, Qt::AlignHCenter, &sizes.subtitle);
}

void drawTitleBar(QPainter &p, const BookTitles &t, qreal height, qreal right, DrawnSizes &sizes) {
    // The title is centred on half of `right`, not on the picture: 722 gives a box from 241 to
    // 481, with the rules stopping at 291 and starting again at 431.
    const QRectF box(right / 2 - 120, 4, 240, height - 8);
    drawGiltTitle(p, t.title, box, height * 0.8, sizes);
    const qreal y = height / 2 + 1;
    drawRule(p, 64, right / 2 - 70, y);
    drawRule(p, right / 2 + 70, right - 8, y);
    drawEmblem(p, {34, height - 3}, (height - 8) * 0.95);
}

void drawSearch(QPainter &p, const QRect &r, const BookTitles &t, DrawnSizes &sizes) {
    drawGround(p, r);
    drawEmblem(p, {36, 58}, 48);
    drawGiltTitle(p, t.title, QRectF(62, 14, 130, 42), 40, sizes);
    // This is a fixed label, not one of the book's lines, so its size is not recorded and the
    // subtitle's stays 0.
    drawNote(p, QStringLiteral("البحث في الكتاب كله"), QRectF(436, 24, 138, 34), 22, ivory,
             Qt::AlignRight);
}

void drawBook(QPainter &p, const QRect &r, const BookTitles &t, DrawnSizes &sizes) {
    drawGround(p, r);
    drawTitleBar(p, t, 46, 722, sizes);
    drawNote(p, QStringLiteral("ابحث في هذا الفصل"), QRectF(440, 190, 116, 34), 18, ivory,
             Qt::AlignRight);
    drawNote(p, t.subtitle, QRectF(200, 562, 400, 28), 18, mist, Qt::AlignHCenter, &sizes.subtitle);
}

void drawHtml(QPainter &p, const QRect &r, const BookTitles &t, DrawnSizes &sizes) {
    drawGround(p, r);
    drawTitleBar(p, t, 58, 722, sizes);
    drawNote(p, t.publisher, QRectF(50, 562, 400, 28), 17, mist, Qt::AlignLeft);
}

} // namespace

BookTitles BookTitles::ownBook() {
    return {QStringLiteral("قافلوند"), QStringLiteral("مدينة بين الملح والضباب"),
            QStringLiteral("دار Morvani للنشر · سلسلة مدن الساحل")};
}

QImage drawBackground(const layout::Window &window, int scale, const BookTitles &titles,
                      DrawnSizes *drawnSizes) {
    DrawnSizes sizes;
    // The painter works in the layout's pixels whatever the scale; the image's pixel ratio maps
    // them onto its own.
    QImage image(window.pictureSize * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect r(QPoint(0, 0), window.pictureSize);
    // Windows are told apart by address, so `window` must be the layout's own object: a copy would
    // fall through to drawHtml. The image starts with unset pixels, so each routine has to cover
    // the whole of `r` first.
    if (&window == &layout::splash)
        drawSplash(p, r, titles, sizes);
    else if (&window == &layout::mainMenu)
        drawMenu(p, r, titles, sizes);
    else if (&window == &layout::search)
        drawSearch(p, r, titles, sizes);
    else if (&window == &layout::book)
        drawBook(p, r, titles, sizes);
    else
        drawHtml(p, r, titles, sizes);
    // The splash has drawn its own two rims.
    if (&window != &layout::splash)
        drawBorder(p, r);

    // The book's controls are backed with the first theme's paper, which stays in the picture
    // whatever theme the reader picks later.
    const QRgb fill = &window == &layout::book ? palette::themes.front().paper : 0xffffff;
    for (const layout::Control &c : window.controls) {
        if (c.visible)
            drawFrame(p, c.rect, fill);
    }
    for (const layout::HotSpot &spot : window.hotSpots) {
        if (spot.visible)
            drawButton(p, spot.rect, QString::fromUtf8(spot.caption), spot.arrow);
    }
    // Overwrites what the caller held, so sizes do not build up from one picture to the next.
    if (drawnSizes)
        *drawnSizes = sizes;
    return image;
}

} // namespace skin
