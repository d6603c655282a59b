// SPDX-License-Identifier: MIT
#include "searchrun.h"

#include "bench.h"
#include "platform/edit.h"
#include "platform/hotspot.h"
#include "platform/listbox.h"
#include "windows/search.h"
#include "windows/windowset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

ProgramWindows::ProgramWindows() {
    // Both variables are set before the application is made, so that its start already sees the
    // scratch directory.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_runtime.path() + QStringLiteral("/config")));
    m_app = std::make_unique<Application>();
    m_app->setTitle(QStringLiteral("Qavelund"));
    createWindows(*m_app);
    searchf->Show();
}

// Members go in reverse order: the application first, then the scratch directory it was given.
ProgramWindows::~ProgramWindows() = default;

namespace {

// Notes when a message box shows and answers it at once.
class BoxAnswer : public QObject {
public:
    explicit BoxAnswer(const QElapsedTimer &clock) : m_clock(clock) {
        qApp->installEventFilter(this);
    }
    double shownAtMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (box && event->type() == QEvent::Show && shownAtMs < 0) {
            shownAtMs = double(m_clock.nsecsElapsed()) / 1e6;
            // Answered from the event loop, not inside the Show event, so that the box gets
            // through showing first. With the box as context, the call is dropped if the box is
            // destroyed before it.
            QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
        }
        return false;
    }

private:
    // The caller's clock, held by reference: it must outlive this object.
    const QElapsedTimer &m_clock;
};

} // namespace

SearchTimes wholeBookSearches(const QString &word, int runs, int &rows) {
    searchf->Edit1->SetText(word);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        const BoxAnswer box(clock);
        clock.start();
        searchf->hotSpot("Label4")->click();
        const double listed = double(clock.nsecsElapsed()) / 1e6;
        // A box's time is taken at its Show event, so it leaves out what answering the box costs.
        times.push_back(box.shownAtMs >= 0 ? box.shownAtMs : listed);
    }
    rows = searchf->ListBox1->count();
    if (times.empty())
        return {};
    const double first = times.front();
    times.erase(times.begin());
    // Times of 90, 40, 50 and 42 ms give 90 as the first and 42 as the median of the rest.
    return {first, times.empty() ? 0 : median(times)};
}

// "في" (in) stands in every paragraph of an Arabic book.
QString frequentBookWord() {
    return QStringLiteral("في");
}
