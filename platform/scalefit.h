// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QSize>
#include <memory>

// The scale the program runs at so that a window of `largest` pixels of the layout fits inside
// `available` device pixels: `current` when it fits already or is no more than 1, else the
// largest multiple of 0.25 that fits, never below 1 (the layout's own pixels).
qreal fittingScale(qreal current, QSize available, QSize largest);

// Opens the display as openDisplay does, making the one application of the process. On X, the
// screen is read first, straight from the display: when the desktop's scale would make a
// window of `largest` pixels of the layout larger than the part of the screen its panels leave
// free, the application is made with the program's own scale factor lowered to fittingScale,
// and it says so once on stderr: every size and picture of the program follows from that one
// factor. The environment is left as it was, so programs started later get the desktop's own
// scale. On Wayland alone, where the screen cannot be read before, the desktop's scale stands.
std::unique_ptr<QApplication> openDisplayFitting(int &argc, char **argv, const char *title,
                                                 QSize largest);
