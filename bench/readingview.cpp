// SPDX-License-Identifier: MIT
// The reader's text view into the reading window and back, on the largest chapter at its middle:
// each way from the switch to the first screen of the text drawn at its new width; the memory
// the process keeps after 400 times in and out (after a hundred that fill its caches); and the whole lines a page shows on a window of
// the whole screen, at the book's size, page by page (the median and the least).

#include "bench.h"

#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/readingview.h"
#include "windows/work.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

constexpr int runs = 31;
constexpr int warmUps = 100;
constexpr int toggles = 400;

// The process's resident memory, in MB.
double residentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / 1e6 : -1;
}

// The lines of the view's page that lie wholly in it.
int wholeLinesShown(const RichEdit &text) {
    const int top = text.verticalScrollBar()->value();
    const int bottom = top + text.viewport()->height();
    const QTextDocument &document = *text.document();
    int whole = 0;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const qreal blockTop = document.documentLayout()->blockBoundingRect(b).top();
        for (int i = 0; i < b.layout()->lineCount(); ++i) {
            const QTextLine line = b.layout()->lineAt(i);
            whole += blockTop + line.y() >= top && blockTop + line.y() + line.height() <= bottom;
        }
    }
    return whole;
}

} // namespace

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

    if (view->isActive())
        view->leave();
    const auto toggle = [&](int times) {
        for (int i = 0; i < times; ++i) {
            into();
            QApplication::processEvents();
            back();
            QApplication::processEvents();
        }
    };
    // The first hundred fill the caches (the layouts at both widths, the glyphs, the backing
    // stores); what the next ones add is what stays.
    const double start = residentMb();
    toggle(warmUps);
    const double warm = residentMb();
    toggle(toggles);
    report("reader.window_first_100_toggles_rss_mb", (warm - start) * 100 / warmUps);
    report("reader.window_toggles_rss_mb_per_100", (residentMb() - warm) * 100 / toggles);

    // A window of the whole screen, as full screen lays it out.
    into();
    view->setGeometry(view->screen()->geometry());
    QApplication::processEvents();
    text->ScrollToTop(0);
    std::vector<double> lines;
    do
        lines.push_back(wholeLinesShown(*text));
    while (text->PageDown());
    lines.pop_back(); // the last page holds what is left
    report("reader.window_screen_height", view->screen()->geometry().height());
    report("reader.window_lines", median(lines));
    report("reader.window_lines_least", *std::min_element(lines.begin(), lines.end()));
    report("reader.window_pages_shown", view->pagesShown());
    view->leave();
}
