// SPDX-License-Identifier: MIT
#pragma once

#include "layout.h"
#include "platform/focuscycle.h"
#include "platform/form.h"

#include <initializer_list>

class HotSpot;
class Picture;

// The common skin of the visible windows, built from the window's layout: its size, colour and
// stay-on-top, the background picture Image1 below every other control, and the hot-spots,
// over which the window's cursor is the pointing hand. It also carries the wiring every window
// shares: placing its working controls, and its close and minimise hot-spots.
//
// The keyboard: Tab and Shift+Tab go over the working controls in the order they were placed,
// then over the hot-spots in reading order (FocusCycle); Escape presses the hot-spot the layout
// names for it, unless the window takes it first (escapeTaken), and where the layout says so the
// arrow keys move the focus along the cycle too (WindowKeys). The window is dragged by its
// picture (WindowDrag).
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
    // Gives a working control its layout entry: name, rectangle, accessible name and
    // visibility, and its place in the Tab order, after the controls placed before it. Returns
    // the control.
    template <class W> W *place(W *widget, const char *name) {
        placeControl(widget, control(name));
        m_cycle.addControl(widget);
        return widget;
    }

    // The given hot-spots close the window; the other one minimises the whole program.
    void bindCloseAndMinimise(std::initializer_list<const char *> close, const char *minimise);

    // Stages the background picture, loads it into Image1 and deletes the file; on a screen of
    // a device pixel ratio above 1 the picture is the one drawn at twice the size. A failure
    // leaves Image1 with the picture it had.
    void loadBackground();
    // The size the window takes when it is shown.
    void takeShownSize();

    // Escape was pressed: true when the window used it for something of its own, and the
    // layout's hot-spot is not to be pressed this time.
    virtual bool escapeTaken() { return false; }

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    static void placeControl(QWidget *widget, const layout::Control &entry);
    void Label1Click();
    void Label2Click();
    void HotSpotMouseMove();
    void HotSpotMouseLeave();

    const layout::Window &m_layout;
    FocusCycle m_cycle;
    HotSpot *m_first = nullptr; // the first of the layout's table
};
