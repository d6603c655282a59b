// SPDX-License-Identifier: MIT
// The reader and the whole-book search in the program's own windows: opening the largest
// chapter from the list (and again with 100 highlights in it), searching the book for a frequent
// word and for one it lacks, opening a hit of the largest chapter, walking to it from the hit
// before; and the same search on synthetic books of 12 and 1000 chapters,
// run by programs built around those books.

#include "bench.h"
#include "searchrun.h"

#include "platform/listbox.h"
#include "richtext/control/richedit.h"
#include "windows/book.h"
#include "windows/search.h"

#include <QCheckBox>
#include <QProcess>

namespace {

constexpr int runs = 31;

// The chapter whose text is the longest, opened from the list as the user opens it.
int largestChapter() {
    int largest = 1;
    int length = 0;
    for (int n = 1; n <= bookf->ListBox1->count(); ++n) {
        bookf->ListBox1->SelectRow(n - 1);
        if (bookf->RichEdit1->TextLength() > length) {
            length = bookf->RichEdit1->TextLength();
            largest = n;
        }
    }
    return largest;
}

// The first result row that lies in chapter n.
int rowInChapter(int n) {
    for (int r = 0; r < searchf->ListBox1->count(); ++r) {
        if (SearchHits[r].HitChapter == n)
            return r;
    }
    return -1;
}

void runSynthetic(const char *program) {
    QProcess run;
    run.start(QString::fromLocal8Bit(program), {});
    if (!run.waitForFinished(600000))
        return;
    std::fputs(run.readAllStandardOutput().constData(), stdout);
}

// One text size step up on the largest chapter, which is on show, to the first screen drawn
// again: at the chapter's beginning, and with the middle of the chapter at the top of the view.
void benchZoom() {
    RichEdit *view = bookf->RichEdit1;
    const auto stepFrom = [view](int top) {
        return medianMs(
            runs,
            [view, top] {
                view->ZoomReset();
                view->ScrollTo(top, 0);
                view->grab();
            },
            [view] {
                view->ZoomBy(1);
                view->grab();
            });
    };
    report("reader.zoom_ms", stepFrom(0));
    report("reader.zoom_middle_ms", stepFrom(view->TextLength() / 2));
    view->ZoomReset();
}

// One reading setting changed on the largest chapter, which is on show, to the first screen
// drawn again, from the book's own settings each time: the theme, the face, the spacing and the
// diacritics, and the slowest of them as the figure.
void benchSettings() {
    const ReadingSettings book = bookf->readingSettings();
    const auto change = [&book](const std::function<void(ReadingSettings &)> &choose) {
        ReadingSettings chosen = book;
        choose(chosen);
        return medianMs(
            runs,
            [&book] {
                bookf->setReadingSettings(book);
                bookf->RichEdit1->grab();
            },
            [&chosen] {
                bookf->setReadingSettings(chosen);
                bookf->RichEdit1->grab();
            });
    };
    const double theme = change([](ReadingSettings &s) { s.theme = QStringLiteral("night"); });
    const double face = change([](ReadingSettings &s) { s.face = ReadingFace::Amiri; });
    const double spacing = change([](ReadingSettings &s) { s.spacing = LineSpacing::Comfortable; });
    const double marks = change([](ReadingSettings &s) { s.diacritics = false; });
    report("reader.setting_theme_ms", theme);
    report("reader.setting_face_ms", face);
    report("reader.setting_spacing_ms", spacing);
    report("reader.setting_diacritics_ms", marks);
    report("reader.setting_ms", std::max({theme, face, spacing, marks}));
    bookf->setReadingSettings(book);
}

// Highlights `count` spans spread over the chapter on show as the reader does (selected, then
// Ctrl+M's command), every other one in another colour; their ids.
QStringList highlightLargest(int count) {
    RichEdit *view = bookf->RichEdit1;
    const int step = view->TextLength() / (count + 1);
    for (int i = 1; i <= count; ++i) {
        view->SetSelStart(i * step);
        view->SetSelLength(24);
        bookf->marks.highlightSelection(i % 2);
    }
    QStringList ids;
    for (const Mark &m : bookf->marks.marks())
        ids << m.id;
    return ids;
}

} // namespace

void benchWindows() {
    const ProgramWindows program;
    bookf->Show();
    const int largest = largestChapter();
    // From the user's change of row, another chapter on show before, to the first screen drawn.
    const auto openLargest = [&] {
        return medianMs(
            runs, [&] { bookf->ListBox1->SelectRow(largest == 1 ? 1 : 0); },
            [&] {
                bookf->ListBox1->SelectRow(largest - 1);
                bookf->RichEdit1->grab();
            });
    };
    const double bare = openLargest();
    report("open.largest_ms", bare);
    // The same with 100 highlights in the chapter, found again in its text at each opening.
    const QStringList marked = highlightLargest(100);
    const double withMarks = openLargest();
    report("open.largest_marks_ms", withMarks);
    report("open.largest_marks_ratio", withMarks / bare);
    for (const QString &id : marked)
        bookf->marks.remove(id);
    benchZoom();
    benchSettings();
    benchReadingView(largest);
    bookf->hide();

    int rows = 0;
    // The first search of the run stages and reads every chapter; the ones after it find in
    // the texts it kept.
    const SearchTimes frequent = wholeBookSearches(frequentBookWord(), runs, rows);
    report("search.frequent_ms", frequent.firstMs);
    report("search.repeat_ms", frequent.repeatMs);
    report("search.frequent_rows", rows);
    const int row = rowInChapter(largest);
    report("search.none_ms", wholeBookSearches(QStringLiteral("غغغغ"), runs, rows).repeatMs);
    report("search.none_rows", rows);

    // Every form of a word beside the plain search for it: the first search for every form
    // indexes the chapters' words, the ones after it find in the index.
    const QString book = QStringLiteral("كتاب");
    report("search.plain_ms", wholeBookSearches(book, runs, rows).repeatMs);
    report("search.plain_rows", rows);
    searchf->CheckBox2->setChecked(true);
    const SearchTimes forms = wholeBookSearches(book, runs, rows);
    searchf->CheckBox2->setChecked(false);
    report("search.forms_first_ms", forms.firstMs);
    report("search.forms_ms", forms.repeatMs);
    report("search.forms_rows", rows);

    wholeBookSearches(frequentBookWord(), 1, rows);
    searchf->ListBox1->MarkRow(row);
    const QModelIndex index = searchf->ListBox1->model()->index(row, 0);
    // From the double-click, the reader closed before, to the hit selected on its first screen.
    report("hit.open_ms", medianMs(
                              runs, [] { bookf->hide(); },
                              [&] {
                                  emit searchf->ListBox1->doubleClicked(index);
                                  bookf->RichEdit1->grab();
                              }));
    report("hit.open_selection", bookf->RichEdit1->SelLength());

    // From the reader's walk to the next hit (what F3 runs), the reader on the hit before it,
    // in another chapter, to the hit selected in the largest chapter and drawn.
    const int count = searchf->ListBox1->count();
    const int before = (row - 1 + count) % count;
    report("hit.next_ms", medianMs(
                              runs,
                              [&] {
                                  searchf->ListBox1->MarkRow((before - 1 + count) % count);
                                  searchf->walkHits(1);
                              },
                              [&] {
                                  searchf->walkHits(1);
                                  bookf->RichEdit1->grab();
                              }));
    report("hit.next_chapter", bookf->ListBox1->ItemIndex() + 1 == largest &&
                                       SearchHits[before].HitChapter != largest
                                   ? 1
                                   : 0);

    runSynthetic(SYNTHETIC12);
    runSynthetic(SYNTHETIC1000);
}
