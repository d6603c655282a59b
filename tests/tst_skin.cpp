// SPDX-License-Identifier: MIT
// The window backgrounds as the build draws them, at their own size and at twice the size: their
// sizes and format, a brass button under every visible hot-spot and a frame around every visible
// control, exactly where the window layouts put them (at twice the size, at twice the place), and
// nothing under the hidden ones; the larger picture is the smaller one drawn finer. Each picture
// is also written with the rectangles outlined (OUTLINE_DIR), to look at.

#include "windows/layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QString pictureFile(int index, int scale) {
    const QString name =
        scale == 1 ? QStringLiteral("image%1.jpg") : QStringLiteral("image%1@2x.jpg");
    return QStringLiteral(BACKGROUNDS_DIR "/") + name.arg(index + 1);
}

// A rectangle of the layout on the picture drawn at `scale` times its size.
QRect scaled(const QRect &r, int scale) {
    return QRect(r.topLeft() * scale, r.size() * scale);
}

// Brass as the buttons and frames are drawn in: bright and warm, unlike the sea-blue ground,
// the scene and the type.
bool isBrass(QRgb c) {
    return qRed(c) >= 120 && qRed(c) - qBlue(c) >= 45 && qGreen(c) - qBlue(c) >= 20;
}

// The share of brass among those of `points` that lie in the picture and under none of
// `buttons` (the visible hot-spots other than the one looked at).
double brassShare(const QImage &image, const QList<QPoint> &points,
                  const QList<QRect> &buttons = {}) {
    int counted = 0, brass = 0;
    for (const QPoint &pt : points) {
        const auto covers = [&pt](const QRect &b) { return b.contains(pt); };
        if (!image.rect().contains(pt) || std::any_of(buttons.begin(), buttons.end(), covers))
            continue;
        ++counted;
        brass += isBrass(image.pixel(pt));
    }
    return counted ? double(brass) / counted : 0;
}

QList<QRect> buttonsOf(const layout::Window &w, int scale,
                       const layout::HotSpot *except = nullptr) {
    QList<QRect> rects;
    for (const layout::HotSpot &s : w.hotSpots) {
        if (s.visible && &s != except)
            rects << scaled(s.rect, scale);
    }
    return rects;
}

QList<QPoint> area(const QRect &r) {
    QList<QPoint> points;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            points << QPoint(x, y);
    }
    return points;
}

// The four lines of pixels `distance` outside the sides of `r` (1 is the first pixel out).
QList<QList<QPoint>> sidesOutside(const QRect &r, int distance) {
    const int d = distance;
    return {area(QRect(QPoint(r.left(), r.top() - d), QPoint(r.right(), r.top() - d))),
            area(QRect(QPoint(r.left(), r.bottom() + d), QPoint(r.right(), r.bottom() + d))),
            area(QRect(QPoint(r.left() - d, r.top()), QPoint(r.left() - d, r.bottom()))),
            area(QRect(QPoint(r.right() + d, r.top()), QPoint(r.right() + d, r.bottom())))};
}

int pictureOf(const layout::Window *w) {
    const auto &all = layout::windowsByPicture;
    return int(std::find(std::begin(all), std::end(all), w) - std::begin(all));
}

} // namespace

class TestSkin : public QObject {
    Q_OBJECT
private slots:
    void pictures_data();
    void pictures();
    void buttons_data();
    void buttons();
    void frames_data();
    void frames();
    void twiceTheSize_data();
    void twiceTheSize();
    void outlined();
};

namespace {

// The rows of each picture at each size: the columns index and scale, and `also` (a number)
// when given.
void addPictureRows(const std::function<void(const layout::Window &, int, int)> &rows,
                    const char *also = nullptr) {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("scale");
    if (also)
        QTest::addColumn<int>(also);
    for (const int scale : {1, 2}) {
        for (const layout::Window *w : layout::windowsByPicture)
            rows(*w, pictureOf(w), scale);
    }
}

} // namespace

void TestSkin::pictures_data() {
    addPictureRows([](const layout::Window &w, int index, int scale) {
        QTest::addRow("%s %dx", w.object, scale) << index << scale;
    });
}

// Each picture has its window's picture size and is a baseline JPEG: its first frame header
// is SOF0, not a progressive or other kind.
void TestSkin::pictures() {
    QFETCH(int, index);
    QFETCH(int, scale);
    const layout::Window &w = *layout::windowsByPicture[index];
    QFile file(pictureFile(index, scale));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray jpeg = file.readAll();
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    int frame = 0;
    for (qsizetype at = 2; at + 4 <= jpeg.size() && !frame;) {
        QCOMPARE(quint8(jpeg[at]), quint8(0xFF));
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            frame = marker;
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    QCOMPARE(frame, 0xC0);
    QImage image;
    QVERIFY(image.loadFromData(jpeg, "JPEG"));
    QCOMPARE(image.size(), w.pictureSize * scale);
}

void TestSkin::buttons_data() {
    addPictureRows(
        [](const layout::Window &w, int index, int scale) {
            for (std::size_t i = 0; i < w.hotSpots.size(); ++i)
                QTest::addRow("%s %s %dx", w.object, w.hotSpots[i].name, scale)
                    << index << scale << int(i);
        },
        "spot");
}

// A visible hot-spot's rectangle is brass all over but for its caption, and the pixels just
// outside each of its sides are not (where no other button lies): the button is drawn neither
// smaller, nor larger, nor shifted. A hidden hot-spot has no button under it.
void TestSkin::buttons() {
    QFETCH(int, index);
    QFETCH(int, scale);
    QFETCH(int, spot);
    const layout::Window &w = *layout::windowsByPicture[index];
    const layout::HotSpot &hotSpot = w.hotSpots[std::size_t(spot)];
    const QImage image(pictureFile(index, scale));
    QVERIFY(!image.isNull());
    const QRect r = scaled(hotSpot.rect, scale);
    const int rim = 3 * scale;
    const double face = brassShare(image, area(r.adjusted(rim, rim, -rim, -rim)));
    if (!hotSpot.visible) {
        QVERIFY2(face < 0.1, qPrintable(QStringLiteral("face %1").arg(face)));
        return;
    }
    QVERIFY2(face >= 0.6, qPrintable(QStringLiteral("face %1").arg(face)));
    const QList<QRect> neighbours = buttonsOf(w, scale, &hotSpot);
    for (const QList<QPoint> &line : sidesOutside(r, 1)) {
        const double outside = brassShare(image, line, neighbours);
        QVERIFY2(outside < 0.3, qPrintable(QStringLiteral("outside %1 at %2,%3")
                                               .arg(outside)
                                               .arg(line.first().x())
                                               .arg(line.first().y())));
    }
}

void TestSkin::frames_data() {
    addPictureRows(
        [](const layout::Window &w, int index, int scale) {
            for (std::size_t i = 0; i < w.controls.size(); ++i)
                QTest::addRow("%s %s %dx", w.object, w.controls[i].name, scale)
                    << index << scale << int(i);
        },
        "control");
}

// A visible control is ringed by a brass band two pixels of the layout outside its rectangle on
// all four sides; a hidden one is not framed.
void TestSkin::frames() {
    QFETCH(int, index);
    QFETCH(int, scale);
    QFETCH(int, control);
    const layout::Window &w = *layout::windowsByPicture[index];
    const layout::Control &c = w.controls[std::size_t(control)];
    const QImage image(pictureFile(index, scale));
    QVERIFY(!image.isNull());
    for (const QList<QPoint> &line : sidesOutside(scaled(c.rect, scale), 2 * scale)) {
        const double band = brassShare(image, line, buttonsOf(w, scale));
        if (c.visible)
            QVERIFY2(band >= 0.8, qPrintable(QString::number(band)));
        else
            QVERIFY2(band < 0.3, qPrintable(QString::number(band)));
    }
}

void TestSkin::twiceTheSize_data() {
    addPictureRows([](const layout::Window &w, int index, int scale) {
        if (scale == 2)
            QTest::newRow(w.object) << index << scale;
    });
}

// The picture at twice the size, brought down to the layout's size, is the picture at the
// layout's size: block by block of 8 x 8 pixels their mean colours agree within a few steps, so
// nothing is drawn elsewhere, larger or left out.
void TestSkin::twiceTheSize() {
    QFETCH(int, index);
    const QImage one = QImage(pictureFile(index, 1)).convertToFormat(QImage::Format_RGB32);
    const QImage two = QImage(pictureFile(index, 2)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!one.isNull() && !two.isNull());
    const QImage down = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int block = 8;
    int worst = 0;
    QPoint worstAt;
    for (int y = 0; y + block <= one.height(); y += block) {
        for (int x = 0; x + block <= one.width(); x += block) {
            int sums[2][3] = {};
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx) {
                    const QRgb a = one.pixel(x + dx, y + dy), b = down.pixel(x + dx, y + dy);
                    const int channels[2][3] = {{qRed(a), qGreen(a), qBlue(a)},
                                                {qRed(b), qGreen(b), qBlue(b)}};
                    for (int i = 0; i < 2; ++i)
                        for (int c = 0; c < 3; ++c)
                            sums[i][c] += channels[i][c];
                }
            }
            for (int c = 0; c < 3; ++c) {
                const int difference = qAbs(sums[0][c] - sums[1][c]) / (block * block);
                if (difference > worst) {
                    worst = difference;
                    worstAt = {x, y};
                }
            }
        }
    }
    QVERIFY2(worst <= 12, qPrintable(QStringLiteral("a block differs by %1 at %2,%3")
                                         .arg(worst)
                                         .arg(worstAt.x())
                                         .arg(worstAt.y())));
}

// Writes every picture, at both sizes, with its visible hot-spots outlined in red, its visible
// controls in cyan and the hidden ones dashed, for a person to look at.
void TestSkin::outlined() {
    const QString dir = QStringLiteral(OUTLINE_DIR);
    QVERIFY(QDir().mkpath(dir));
    for (const int scale : {1, 2}) {
        for (const layout::Window *w : layout::windowsByPicture) {
            const int index = pictureOf(w);
            QImage image(pictureFile(index, scale));
            QVERIFY(!image.isNull());
            image = image.convertToFormat(QImage::Format_RGB32);
            image.setDevicePixelRatio(scale); // the outlines are drawn in the layout's pixels
            QPainter p(&image);
            const auto outline = [&p](const QRect &r, QColor colour, bool visible) {
                p.setPen(QPen(colour, 1, visible ? Qt::SolidLine : Qt::DashLine));
                p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
            };
            for (const layout::Control &c : w->controls)
                outline(c.rect, Qt::cyan, c.visible);
            for (const layout::HotSpot &s : w->hotSpots)
                outline(s.rect, s.visible ? Qt::red : Qt::magenta, s.visible);
            p.end();
            const QString name =
                scale == 1 ? QStringLiteral("/image%1.png") : QStringLiteral("/image%1@2x.png");
            QVERIFY(image.save(dir + name.arg(index + 1)));
        }
    }
}

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
