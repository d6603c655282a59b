#include "skin.h"

#include "content/staging.h"
#include "platform/application.h"
#include "platform/hotspot.h"
#include "platform/picture.h"

#include <QResizeEvent>
#include <cstring>

SkinnedForm::SkinnedForm(const layout::Window &layout)
    : Image1(new Picture(this)), m_layout(layout) {
    setObjectName(QString::fromLatin1(layout.object));
    setClientSize(layout.layoutSize);
    setStayOnTop(layout.stayOnTop);
    setColour(layout.colour);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(
        QRect(QPoint(0, 0), layout.pictureFills ? layout.layoutSize : layout.pictureSize));
    Image1->setAutoSize(!layout.pictureFills);

    for (const layout::HotSpot &spot : layout.hotSpots) {
        auto *h = new HotSpot(this, spot.rect, QString::fromUtf8(spot.caption));
        h->setObjectName(QString::fromLatin1(spot.name));
        h->setVisible(spot.visible);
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

void SkinnedForm::useStaged(const QString &kind, const QString &name, const QString &file,
                            const Use &use) {
    ensureScratchDirectory();
    use(stageCopy(kind, name, file));
    deleteStaged(file);
}

void SkinnedForm::useStagedChapter(int n, const Use &use) {
    ensureScratchDirectory();
    use(stageChapter(n));
    deleteStaged(QStringLiteral("5.rtf"));
}

void SkinnedForm::loadBackground() {
    // A screen denser than the layout's pixels gets the picture drawn at twice the size, staged
    // to the same file; only the one chosen is decoded.
    const int scale = devicePixelRatioF() > 1 ? 2 : 1;
    const QString picture = QString::fromLatin1(m_layout.picture);
    useStaged(blob::pictureKind, scale == 2 ? blob::picture2xName(picture) : picture,
              QString::fromLatin1(m_layout.staged),
              [this, scale](const QString &path) { Image1->load(path, scale); });
}

void SkinnedForm::takeShownSize() {
    setClientSize(m_layout.shownSize);
}

void SkinnedForm::resizeEvent(QResizeEvent *event) {
    if (m_layout.pictureFills)
        Image1->resize(event->size());
    Form::resizeEvent(event);
}

void SkinnedForm::Label1Click() {
    close();
}

void SkinnedForm::Label2Click() {
    Application::instance().minimise();
}

void SkinnedForm::HotSpotMouseMove() {
    setCursor(Qt::PointingHandCursor);
}

void SkinnedForm::HotSpotMouseLeave() {
    unsetCursor();
}
