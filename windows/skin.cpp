// SPDX-License-Identifier: MIT
#include "skin.h"

#include "content/staging.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/hotspot.h"
#include "platform/picture.h"
#include "reader/palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShortcut>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Rows from the top, each row from the right: a hot-spot that starts above the bottom of the
// first one of a row belongs to that row.
void sortInReadingOrder(std::vector<HotSpot *> &spots) {
    std::stable_sort(spots.begin(), spots.end(),
                     [](const HotSpot *a, const HotSpot *b) { return a->y() < b->y(); });
    auto row = spots.begin();
    while (row != spots.end()) {
        const int bottom = (*row)->geometry().bottom();
        auto end = std::find_if(row, spots.end(), [bottom](const HotSpot *h) { return h->y() > bottom; });
        std::stable_sort(row, end, [](const HotSpot *a, const HotSpot *b) {
            return a->geometry().right() > b->geometry().right();
        });
        row = end;
    }
}

} // namespace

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
        h->SetFocusColours(palette::themes.front().focusOuter, palette::themes.front().focusInner);
        h->onMouseMove([this] { HotSpotMouseMove(); });
        h->onMouseLeave([this] { HotSpotMouseLeave(); });
        m_hotSpots.push_back(h);
    }
    m_first = m_hotSpots.empty() ? nullptr : m_hotSpots.front();
    sortInReadingOrder(m_hotSpots);

    SetPurpose(QString::fromUtf8(layout.purpose));
    if (layout.escape) {
        HotSpot *back = hotSpot(layout.escape);
        connectGuarded(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated,
                       back, [this, back] {
                           if (!escapeTaken())
                               back->click();
                       });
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

// The controls that take the focus by Tab, then the hot-spots, leaving out what is hidden or
// disabled.
std::vector<QWidget *> SkinnedForm::tabCycle() const {
    std::vector<QWidget *> cycle;
    auto add = [&cycle](QWidget *w) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            cycle.push_back(w);
    };
    std::for_each(m_placed.begin(), m_placed.end(), add);
    std::for_each(m_hotSpots.begin(), m_hotSpots.end(), add);
    return cycle;
}

bool SkinnedForm::focusNextPrevChild(bool next) {
    const std::vector<QWidget *> cycle = tabCycle();
    if (cycle.empty())
        return false;
    const QWidget *current = QApplication::focusWidget();
    auto at = std::find_if(cycle.begin(), cycle.end(), [current](QWidget *w) {
        return current && (w == current || w->isAncestorOf(current));
    });
    qsizetype i = at - cycle.begin();
    const auto n = qsizetype(cycle.size());
    if (at == cycle.end())
        i = next ? n - 1 : 0;
    cycle[std::size_t((i + (next ? 1 : n - 1)) % n)]->setFocus(next ? Qt::TabFocusReason
                                                                     : Qt::BacktabFocusReason);
    return true;
}

// A window shown with no control focused starts on its first working control, or else on the
// first hot-spot of its layout.
void SkinnedForm::showEvent(QShowEvent *event) {
    const QWidget *focused = focusWidget();
    if (!focused || !focused->isVisible()) {
        const std::vector<QWidget *> cycle = tabCycle();
        auto control = std::find_if(cycle.begin(), cycle.end(), [this](QWidget *w) {
            return std::find(m_placed.begin(), m_placed.end(), w) != m_placed.end();
        });
        if (control != cycle.end())
            (*control)->setFocus(Qt::ActiveWindowFocusReason);
        else if (m_first && m_first->isVisible())
            m_first->setFocus(Qt::ActiveWindowFocusReason);
    }
    Form::showEvent(event);
}

void SkinnedForm::keyPressEvent(QKeyEvent *event) {
    if (m_layout.arrowsMove) {
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Left: // the next button of a window read from the right
            focusNextPrevChild(true);
            return;
        case Qt::Key_Up:
        case Qt::Key_Right:
            focusNextPrevChild(false);
            return;
        default:
            break;
        }
    }
    Form::keyPressEvent(event);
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
    Image1->LoadFromData(background.bytes(), background.path(), scale);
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
    Close();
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
