// SPDX-License-Identifier: MIT
#include "picture.h"

#include "base/error.h"
#include "guard.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {

[[noreturn]] void jpegError(int number) {
    throw Error(QStringLiteral("JPEG error #%1").arg(number));
}

// Judges the name alone, ignoring case, before any bytes are read: "a.JPG" passes, "a.png" throws.
void requireJpegName(const QString &file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        throw Error(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
}

// The error number tells the stage that failed: 1 for no bytes, 2 for a missing JPEG start marker,
// 3 for data the decoder rejects.
QImage decodeJpeg(QByteArray bytes) {
    if (bytes.isEmpty())
        jpegError(1);
    if (!bytes.startsWith("\xff\xd8"))
        jpegError(2);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    QImage image = reader.read();
    if (image.isNull())
        jpegError(3);
    return image;
}

// The picture held at `scale` times its size, made ready to draw at a device pixel ratio of
// `ratio`.
QPixmap atRatio(QImage image, int scale, qreal ratio) {
    if (ratio != scale) {
        // An 800x600 image held at scale 2, for a ratio of 1.5, becomes 600x450 pixels, which
        // still measures 400x300 in widget units.
        const QSize size = (QSizeF(image.size()) * ratio / scale).toSize();
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

Picture::Picture(QWidget *parent) : QWidget(parent) {}

void Picture::LoadFromFile(const QString &file, int scale) {
    requireJpegName(file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(file));
    showDecoded(in.readAll(), scale);
}

void Picture::LoadFromData(const QByteArray &data, const QString &file, int scale) {
    requireJpegName(file);
    showDecoded(data, scale);
}

void Picture::showDecoded(const QByteArray &bytes, int scale) {
    // Decoding comes before any member changes: if it throws, the picture on show and the kept
    // bytes stay as they were.
    m_pixmap = atRatio(decodeJpeg(bytes), scale, devicePixelRatioF());
    if (m_keepsFile) {
        m_file = bytes;
        m_fileScale = scale;
    }
    if (m_autoSize)
        resize(m_pixmap.deviceIndependentSize().toSize());
    update();
}

// Frees the decoded pixels only when the file's bytes are kept, since paintEvent decodes those
// again at the next paint; otherwise the pixmap stays.
void Picture::letGo() {
    if (!m_file.isEmpty())
        m_pixmap = QPixmap();
}

void Picture::paintEvent(QPaintEvent *) {
    if (m_pixmap.isNull() && !m_file.isEmpty())
        m_pixmap = atRatio(decodeJpeg(m_file), m_fileScale, devicePixelRatioF());
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
}

void Picture::mousePressEvent(QMouseEvent *event) {
    // Pressing another button meanwhile cancels a click begun with the left one.
    m_pressed = event->button() == Qt::LeftButton;
}

void Picture::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        guarded(m_click);
}

// Qt sends this in place of the second press, so m_pressed stays false and the release that
// follows is not a second click.
void Picture::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_dblClick)
        return;
    const QPoint at = event->position().toPoint();
    guarded([this, at] { m_dblClick(at); });
}
