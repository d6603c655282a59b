// SPDX-License-Identifier: MIT
#pragma once

// Where the reader and the search window stand when a hit opens the reader.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <utility>

struct PairPlace {
    QPoint reader;
    QPoint search;
};

// The reader of `reader` size beside the search window at `search`, both inside `available`
// (the part of the screen that panels leave free): side by side when the width holds both, the
// reader preferably on the left, where the reading goes on; else one above the other when the
// height holds both, the reader preferably below. The search stays where it is unless the
// reader has no room on either side of it, when the pair is centred; the reader is centred on it the other way, as far
// as the screen lets it. None when neither way fits.
std::optional<PairPlace> placePair(const QRect &available, const QRect &search, QSize reader);
