// SPDX-License-Identifier: MIT
#include "skin.h"

#include "content/staging.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/picture.h"
#include "platform/windowdrag.h"
#include "platform/windowkeys.h"
#include "reader/palette.h"

#include <QResizeEvent>
#include <cstring>

// Builds the window from its layout table: picture, hot-spots, then keys. A derived form's member
// initialisers run after this constructor, so they can already look up controls and hot-spots by
// name.
SkinnedForm::SkinnedForm(const layout::Window &layout)
    : Image1(new Picture(this)), m_layout(layout) {
    setObjectName(QString::fromLatin1(layout.object));
    SetClientSize(layout.layoutSize);
    SetStayOnTop(layout.stayOnTop);
    SetColour(layout.colour);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(
        QRect(QPoint(0, 0), layout.pictureFills ? layout.layoutSize : layout.pictureSize));
    // A filling picture takes the layout's size and must not size itself to its image, since
    // resizeEvent keeps it equal to the window.
    Image1->setAutoSize(!layout.pictureFills);
    new WindowDrag(this, Image1);

    std::vector<HotSpot *> spots;
    for (const layout::HotSpot &spot : layout.hotSpots) {
        auto *h = new HotSpot(this, spot.rect, QString::fromUtf8(spot.caption));
        h->setObjectName(QString::fromLatin1(spot.name));
        // A spot marked as offered starts hidden even when its entry says visible.
        h->setVisible(spot.visible && !spot.offered);
        h->SetFocusColours(palette::themes.front().focusOuter, palette::themes.front().focusInner);
        h->onMouseMove([this] { HotSpotMouseMove(); });
        h->onMouseLeave([this] { HotSpotMouseLeave(); });
        spots.push_back(h);
    }
    // Read before the move on the next line, which hands the list over to the cycle.
    m_first = spots.empty() ? nullptr : spots.front();
    m_cycle.setHotSpots(std::move(spots));

    SetPurpose(QString::fromUtf8(layout.purpose));
    std::function<void(bool)> arrows;
    if (layout.arrowsMove)
        arrows = [this](bool next) { m_cycle.step(next); };
    // The escape spot is looked up through m_cycle, so this must follow setHotSpots. Without
    // arrowsMove the arrows function stays empty, and escapeTaken is asked when the lambda runs,
    // not here.
    new WindowKeys(this, layout.escape ? hotSpot(layout.escape) : nullptr, std::move(arrows),
                   [this] { return escapeTaken(); });
}

// Names are matched exactly, and one the layout lacks ends the program through qFatal, so callers
// use the result without a null check.
HotSpot *SkinnedForm::hotSpot(const char *name) const {
    for (HotSpot *h : m_cycle.hotSpots()) {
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
    // A null caption leaves the accessible name unset.
    if (entry.caption)
        widget->setAccessibleName(QString::fromUtf8(entry.caption));
    widget->setVisible(entry.visible);
}

// Replaces Qt's own tab order with the cycle's; the result tells Qt whether the focus moved.
bool SkinnedForm::focusNextPrevChild(bool next) {
    return m_cycle.step(next);
}

// A window shown with no control focused starts on its first working control, or else on the
// first hot-spot of its layout.
void SkinnedForm::showEvent(QShowEvent *event) {
    // Qt remembers a window's focus child while it is hidden, so a window shown again keeps its
    // place unless that control is now hidden.
    const QWidget *focused = focusWidget();
    if (!focused || !focused->isVisible())
        m_cycle.focusStart(m_first);
    Form::showEvent(event);
}

void SkinnedForm::bindCloseAndMinimise(std::initializer_list<const char *> close,
                                       const char *minimise) {
    for (const char *name : close)
        hotSpot(name)->onClick([this] { Label1Click(); });
    hotSpot(minimise)->onClick([this] { Label2Click(); });
}

// The ratio is read on each call: 1.0 gives scale 1, 1.25 already gives 2. The staged picture is
// held until the load returns.
void SkinnedForm::loadBackground() {
    // A screen denser than the layout's pixels gets the picture drawn at twice the size, staged
    // to the same file; only the one chosen is decoded.
    const int scale = devicePixelRatioF() > 1 ? 2 : 1;
    const StagedUse background(staged::picture(m_layout.picture, scale));
    Image1->LoadFromData(background.bytes(), background.path(), scale);
}

void SkinnedForm::takeShownSize() {
    SetClientSize(m_layout.shownSize);
}

void SkinnedForm::resizeEvent(QResizeEvent *event) {
    // A picture that doesn't fill keeps its own size.
    if (m_layout.pictureFills)
        Image1->resize(event->size());
    Form::resizeEvent(event);
}

// The close hot-spots: the window closes.
void SkinnedForm::Label1Click() {
    Close();
}

// The minimise hot-spot: the whole program goes to the task bar.
void SkinnedForm::Label2Click() {
    Application::instance().minimise();
}

void SkinnedForm::HotSpotMouseMove() {
    // The cursor is set on the whole form, so leaving the spot has to unset it.
    setCursor(Qt::PointingHandCursor);
}

void SkinnedForm::HotSpotMouseLeave() {
    unsetCursor();
}
