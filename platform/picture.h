// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

// The picture control: shows a picture loaded from a file, or from the bytes of one, drawn
// unscaled at its top-left corner; where the picture does not reach, what lies below (the
// window's colour) shows. A click is a press and a release inside it; a double-click tells
// where it was.
//
// The file's extension chooses the decoder; ".jpg" and ".jpeg" are JPEG, anything else fails
// with "Unknown picture file extension (.%s)". A file that cannot be read fails with "Cannot
// open file %s". A JPEG that does not decode fails with "JPEG error #n", the number telling why:
//   #1  the file is empty;
//   #2  the data do not begin with the JPEG start-of-image marker (FF D8);
//   #3  the decoder could not read a picture from the stream (damaged data).
// A failed load leaves the picture shown before.
//
// A file may hold the picture at `scale` times its size (2 for a screen of twice the density):
// the control is then as large as the picture at scale 1, and the picture is drawn at the
// screen's own pixels, scaled smoothly to the control's device pixel ratio once at the load when
// that is not `scale` itself (1.25 to 1.75, say).
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget *parent);

    void LoadFromFile(const QString &file, int scale = 1);
    // The bytes of the file named: its name chooses the decoder as above.
    void LoadFromData(const QByteArray &data, const QString &file, int scale = 1);
    // When on, the control takes the size of every picture loaded into it.
    void setAutoSize(bool on) { m_autoSize = on; }
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    void onDblClick(std::function<void(QPoint at)> handler) { m_dblClick = std::move(handler); }

    const QPixmap &pixmap() const { return m_pixmap; }

    // For a control that stays hidden a long while: every picture loaded keeps its file's bytes
    // (a tenth of its pixels' size or less), so that letGo() can drop the decoded pixels while
    // hidden; the next paint decodes the same picture again, unless another was loaded first.
    void setKeepsFile(bool on) { m_keepsFile = on; }
    void letGo();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Decodes the JPEG bytes and shows the picture.
    void showDecoded(const QByteArray &bytes, int scale);

    QPixmap m_pixmap;
    QByteArray m_file; // the last picture's bytes, with setKeepsFile
    int m_fileScale = 1;
    std::function<void()> m_click;
    std::function<void(QPoint)> m_dblClick;
    bool m_autoSize = false;
    bool m_keepsFile = false;
    bool m_pressed = false;
};
