// SPDX-License-Identifier: MIT
#include "skin.h"

#include "content/staging.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "platform/picture.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <cstring>
#include <utility>

SkinnedForm::SkinnedForm(const layout::Window &layout)
    : Image1(new Picture(this)), m_layout(layout) {
    setObjectName(QString::fromLatin1(layout.object));
    SetClientSize(layout.layoutSize);
    SetStayOnTop(layout.stayOnTop);
    SetColour(layout.colour);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(
        QRect(QPoint(0, 0), layout.pictureFills ? layout.layoutSize : layout.pictureSize));
    Image1->setAutoSize(!layout.pictureFills);
    Image1->installEventFilter(this);

    for (const layout::HotSpot &spot : layout.hotSpots) {
        auto *h = new HotSpot(this, spot.rect, QString::fromUtf8(spot.caption));
        h->setObjectName(QString::fromLatin1(spot.name));
        h->setVisible(spot.visible && !spot.offered);
        h->onMouseMove([this] { HotSpotMouseMove(); });
        h->onMouseLeave([this] { HotSpotMouseLeave(); });
        m_hotSpots.push_back(h);
    }
}

HotSpot *SkinnedForm::hotSpot(const char *name) const {
    for (HotSpot *h : m_hotSpots) {
        if (h->objectName() == QLatin1String(name))
            return h;
    }
    qFatal("%s has no hot-spot %s", m_layout.object, name);
}

const layout::Control &SkinnedForm::control(const char *name) const {
    for (const layout::Control &c : m_layout.controls) {
        if (std::strcmp(c.name, name) == 0)
            return c;
    }
    qFatal("%s has no control %s", m_layout.object, name);
}

void SkinnedForm::placeControl(QWidget *widget, const layout::Control &entry) {
    widget->setObjectName(QString::fromLatin1(entry.name));
    widget->setGeometry(entry.rect);
    if (entry.caption)
        widget->setAccessibleName(QString::fromUtf8(entry.caption));
    widget->setVisible(entry.visible);
}

void SkinnedForm::bindCloseAndMinimise(std::initializer_list<const char *> close,
                                       const char *minimise) {
    for (const char *name : close)
        hotSpot(name)->onClick([this] { Label1Click(); });
    hotSpot(minimise)->onClick([this] { Label2Click(); });
}

void SkinnedForm::loadBackground() {
    // A screen denser than the layout's pixels gets the picture drawn at twice the size, staged
    // to the same file; only the one chosen is decoded.
    const int scale = devicePixelRatioF() > 1 ? 2 : 1;
    const StagedUse background(staged::picture(m_layout.picture, scale));
    Image1->load(background.path(), scale);
}

void SkinnedForm::takeShownSize() {
    SetClientSize(m_layout.shownSize);
}

void SkinnedForm::resizeEvent(QResizeEvent *event) {
    if (m_layout.pictureFills)
        Image1->resize(event->size());
    Form::resizeEvent(event);
}

// The close hot-spots: the window closes.
void SkinnedForm::Label1Click() {
    close();
}

// The minimise hot-spot: the whole program goes to the task bar.
void SkinnedForm::Label2Click() {
    Application::instance().minimise();
}

void SkinnedForm::HotSpotMouseMove() {
    setCursor(Qt::PointingHandCursor);
}

void SkinnedForm::HotSpotMouseLeave() {
    unsetCursor();
}

bool SkinnedForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Image1)
        return drag(event);
    return Form::eventFilter(watched, event);
}

void SkinnedForm::mousePressEvent(QMouseEvent *event) {
    if (!drag(event))
        Form::mousePressEvent(event);
}

void SkinnedForm::mouseMoveEvent(QMouseEvent *event) {
    if (!drag(event))
        Form::mouseMoveEvent(event);
}

void SkinnedForm::mouseReleaseEvent(QMouseEvent *event) {
    if (!drag(event))
        Form::mouseReleaseEvent(event);
}

// The mouse on the picture, or on the window where the picture does not reach. Returns whether
// the event is taken: only the release that ends a drag that moved the window is, so that a
// picture that takes clicks sees none.
bool SkinnedForm::drag(QEvent *event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pointer = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) {
            m_grip = pointer - pos();
            m_moved = false;
        }
        return false;
    }
    if (!m_grip)
        return false;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) {
            m_grip.reset();
            return false;
        }
        if (pointer - *m_grip != pos()) {
            move(pointer - *m_grip);
            m_moved = true;
        }
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    m_grip.reset();
    return std::exchange(m_moved, false);
}
