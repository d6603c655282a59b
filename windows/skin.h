#pragma once

#include "layout.h"
#include "platform/form.h"

#include <vector>

class HotSpot;
class Picture;

// The common skin of the visible windows, built from the window's layout: its size, colour and
// stay-on-top, the background picture Image1 below every other control, and the hot-spots,
// over which the window's cursor is the pointing hand.
class SkinnedForm : public Form {
    Q_OBJECT
public:
    explicit SkinnedForm(const layout::Window &layout);

    // The hot-spot of that name in the layout.
    HotSpot *hotSpot(const char *name) const;
    // The layout's entry for one of the working controls.
    const layout::Control &control(const char *name) const;

    Picture *const Image1;

protected:
    // Stages the background picture into the scratch directory (made sure of first), loads it
    // into Image1 and deletes the file. A failure leaves Image1 with the picture it had.
    void loadBackground();
    // The size the window takes when it is shown.
    void takeShownSize();

    void resizeEvent(QResizeEvent *event) override;

private:
    void HotSpotMouseMove();
    void HotSpotMouseLeave();

    const layout::Window &m_layout;
    std::vector<HotSpot *> m_hotSpots;
};
