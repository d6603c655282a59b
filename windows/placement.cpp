// SPDX-License-Identifier: MIT
#include "placement.h"

#include <QtGlobal>

namespace {

// One axis of the screen's free part: from `from`, `room` long.
struct Run {
    int from;
    int room;
    int clamp(int start, int length) const {
        return qMax(from, qMin(start, from + room - length));
    }
};

// Along one axis, the search at `search` (`pane` long) and the reader (`reader` long) one after
// the other: the reader in the room on its preferred side of the search, else on the other
// side, else the two moved together to the run's middle; the starts of the reader and the search.
std::optional<std::pair<int, int>> oneAfterOther(Run run, int search, int pane, int reader,
                                                 bool readerFirst) {
    if (run.room < reader + pane)
        return std::nullopt;
    search = run.clamp(search, pane);
    const bool roomBefore = search - run.from >= reader;
    const bool roomAfter = run.from + run.room - (search + pane) >= reader;
    if (roomBefore && (readerFirst || !roomAfter))
        return std::pair(search - reader, search);
    if (roomAfter)
        return std::pair(search + pane, search);
    const int start = run.from + (run.room - reader - pane) / 2;
    return readerFirst ? std::pair(start, start + reader) : std::pair(start + pane, start);
}

// Across the axis, the reader centred on the search as far as the run lets it.
int across(Run run, int search, int pane, int reader) {
    return run.clamp(search + (pane - reader) / 2, reader);
}

} // namespace

std::optional<PairPlace> placePair(const QRect &available, const QRect &search, QSize reader) {
    const Run x{available.x(), available.width()}, y{available.y(), available.height()};
    const QSize pane = search.size();
    if (const auto row = oneAfterOther(x, search.x(), pane.width(), reader.width(), true)) {
        const int top = y.clamp(search.y(), pane.height());
        return PairPlace{{row->first, across(y, top, pane.height(), reader.height())},
                         {row->second, top}};
    }
    if (const auto column = oneAfterOther(y, search.y(), pane.height(), reader.height(), false)) {
        const int left = x.clamp(search.x(), pane.width());
        return PairPlace{{across(x, left, pane.width(), reader.width()), column->first},
                         {left, column->second}};
    }
    return std::nullopt;
}
