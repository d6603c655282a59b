// SPDX-License-Identifier: MIT
// The reader's text view into the reading view and back, on the largest chapter at its middle:
// each way from the switch to the first screen of the text drawn at its new width.

#include "bench.h"

#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/readingview.h"
#include "windows/work.h"

namespace {
constexpr int runs = 31;
}

void benchReadingView(int chapter) {
    RichEdit *text = bookf->RichEdit1;
    ReadingView *view = bookf->readingView;
    const QString title = Form1->contents.line(chapter - 1);
    text->ScrollToTop(text->TextLength() / 2);
    const auto into = [&] {
        view->enter(text, chapter, title);
        text->grab();
    };
    const auto back = [&] {
        view->leave();
        text->grab();
    };
    report("reader.view_switch_in_ms", medianMs(
                                           runs,
                                           [&] {
                                               if (view->isActive())
                                                   view->leave();
                                           },
                                           into));
    report("reader.view_switch_out_ms", medianMs(
                                            runs,
                                            [&] {
                                                if (!view->isActive())
                                                    view->enter(text, chapter, title);
                                            },
                                            back));
}
