// SPDX-License-Identifier: MIT
#include "marks.h"

#include "marksexport.h"
#include "platform/application.h"
#include "platform/guard.h"
#include "platform/messages.h"
#include "reader/marksmarkdown.h"
#include "readermarks.h"

#include <QKeyEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

namespace {

// Only mark rows carry an id in this role. Headings leave it unset, so it reads back as an empty
// string, and that is how the rest of the code tells a heading from a mark.
constexpr int idRole = Qt::UserRole;
constexpr int orphanRole = Qt::UserRole + 1;
constexpr int shownCharacters = 140; // of a highlight's text or a note on its row

// Line breaks and runs of spaces become single spaces first, so the limit counts what the row
// shows. A text of exactly 140 characters stays whole; one of 200 becomes its first 140 and "…".
QString cut(const QString &text) {
    const QString one = text.simplified();
    return one.size() > shownCharacters ? one.left(shownCharacters) + u'…' : one;
}

// A bookmark's row ends in "…" at any length, as its quote is only the first words of its line. A
// highlight is shown in quotation marks, with its note after it if it has one.
QString rowText(const Mark &mark) {
    if (mark.kind == Mark::Bookmark)
        return QStringLiteral("علامة: %1…").arg(cut(mark.exact));
    QString text = QStringLiteral("«%1»").arg(cut(mark.exact));
    if (!mark.note.isEmpty())
        text += QStringLiteral(" — ملاحظة: ") + cut(mark.note);
    return text;
}

// Without a length, fromUtf16 reads up to a terminating zero, so the constant has to end in one.
QString orphansHeading() {
    return QString::fromUtf16(orphanedMarksHeading);
}

} // namespace

MarksList::MarksList(QWidget *over, ReaderMarks &marks, std::function<QString(int)> chapterTitle)
    : QDialog(over->window()), tree(new QTreeWidget(this)),
      openButton(new QPushButton(QStringLiteral("فتح"), this)),
      removeButton(new QPushButton(QStringLiteral("حذف"), this)),
      exportButton(new QPushButton(QStringLiteral("تصدير"), this)), status(new QLabel(this)),
      m_marks(marks), m_chapterTitle(std::move(chapterTitle)) {
    setObjectName(QStringLiteral("MarksList"));
    setWindowTitle(Application::instance().captionFor(QStringLiteral("علامات الكتاب")));
    setWindowFlag(Qt::WindowStaysOnTopHint); // above the reader and the reading view
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    resize(560, 420);

    auto *rows = new QVBoxLayout(this);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setAccessibleName(QStringLiteral("علامات الكتاب"));
    // Wrapped rows differ in height, so the tree must measure each row instead of taking the first
    // one's height for all.
    tree->setWordWrap(true);
    tree->setUniformRowHeights(false);
    tree->header()->setStretchLastSection(true);
    rows->addWidget(tree);
    // The status line can show a file name the user chose; as plain text, characters such as "<"
    // in it are not read as markup.
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    rows->addWidget(status);

    // Only the close button has the reject role and reaches rejected(). Action-role buttons
    // neither accept nor reject the dialog, so each gets its own connection below.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(openButton, QDialogButtonBox::ActionRole);
    buttons->addButton(removeButton, QDialogButtonBox::ActionRole);
    buttons->addButton(exportButton, QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("إغلاق"), QDialogButtonBox::RejectRole);
    // Push buttons in a dialog are auto-default, which would let Enter press one of these,
    // deletion included.
    for (QPushButton *button : {openButton, removeButton, exportButton})
        button->setAutoDefault(false);
    rows->addWidget(buttons);

    connectGuarded(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    connectGuarded(openButton, &QPushButton::clicked, this, [this] { openCurrent(); });
    connectGuarded(removeButton, &QPushButton::clicked, this, [this] { removeCurrent(); });
    connectGuarded(exportButton, &QPushButton::clicked, this, [this] { exportAll(); });
    connectGuarded(tree, &QTreeWidget::itemActivated, this,
                   [this](QTreeWidgetItem *, int) { openCurrent(); });
    connectGuarded(tree, &QTreeWidget::currentItemChanged, this, [this] { currentChanged(); });
    tree->installEventFilter(this);

    fill();
    tree->setFocus();
}

// The chapters in reading order, their marks in the order they stand in the text of this
// edition (every chapter holding marks read to find them, opened or not); the orphans after
// them, by chapter too.
void MarksList::fill() {
    // Read before clear(), which deletes the items; the id is what finds the same mark again among
    // the new rows.
    const QString current = currentId();
    tree->clear();
    QList<Mark> marks = anchoredInBook(m_marks.marks());
    // Marks with words come before orphans, then chapter, then position. The loop below relies on
    // this order: it opens a heading whenever the chapter changes, so unsorted marks would repeat
    // headings. Marks at the same position keep their order.
    std::stable_sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) {
        if (a.orphaned != b.orphaned)
            return b.orphaned;
        if (a.chapter != b.chapter)
            return a.chapter < b.chapter;
        return a.position < b.position;
    });
    QTreeWidgetItem *group = nullptr;
    int groupChapter = -1;
    QTreeWidgetItem *orphans = nullptr;
    QTreeWidgetItem *again = nullptr;
    for (const Mark &mark : std::as_const(marks)) {
        auto *row = new QTreeWidgetItem;
        QString text = rowText(mark);
        if (mark.orphaned) {
            // Made at the first orphan, so there is no empty heading without one; as orphans sort
            // last, it stands below the chapters.
            if (!orphans) {
                orphans = new QTreeWidgetItem(tree, {orphansHeading()});
                orphans->setData(0, Qt::AccessibleTextRole, orphansHeading());
            }
            // Orphans of all chapters share one heading, so each row names its own chapter.
            text = m_chapterTitle(mark.chapter) + QStringLiteral(": ") + text;
            orphans->addChild(row);
        } else {
            if (mark.chapter != groupChapter) {
                groupChapter = mark.chapter;
                const QString title = m_chapterTitle(mark.chapter);
                group = new QTreeWidgetItem(tree, {title});
                group->setData(0, Qt::AccessibleTextRole, title);
            }
            group->addChild(row);
        }
        row->setText(0, text);
        row->setData(0, Qt::AccessibleTextRole, text);
        row->setData(0, idRole, mark.id);
        row->setData(0, orphanRole, mark.orphaned);
        if (mark.id == current)
            again = row;
    }
    tree->expandAll();
    // Top-level rows are headings, so the first mark is the first heading's child. It is the
    // fallback when the earlier current mark is gone or there was none.
    QTreeWidgetItem *first = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0)->child(0) : nullptr;
    tree->setCurrentItem(again ? again : first);
    if (marks.isEmpty())
        status->setText(QStringLiteral("ليس في الكتاب علامات بعد: Ctrl+B يضع علامة، وCtrl+M يظلل "
                                       "النص المحدد."));
    // Called outright because setCurrentItem() signals nothing when the current item stays the
    // same, as in an empty list, and the buttons must still be set.
    currentChanged();
}

// Delete in the list takes the mark on the current row away.
bool MarksList::eventFilter(QObject *watched, QEvent *event) {
    if (watched == tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Qt calls the filter directly, not through connectGuarded, so the removal is wrapped
        // here. Returning true keeps the key from the tree.
        guarded([this] { removeCurrent(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString MarksList::currentId() const {
    const QTreeWidgetItem *item = tree->currentItem();
    return item ? item->data(0, idRole).toString() : QString();
}

// Opening needs a mark that is not an orphan, deleting needs any mark, and exporting depends on
// the whole list, not on the current row.
void MarksList::currentChanged() {
    const QTreeWidgetItem *item = tree->currentItem();
    const bool mark = item && !item->data(0, idRole).toString().isEmpty();
    openButton->setEnabled(mark && !item->data(0, orphanRole).toBool());
    removeButton->setEnabled(mark);
    exportButton->setEnabled(!m_marks.marks().isEmpty());
}

// An orphan has no words to open at in this edition.
void MarksList::openCurrent() {
    // Activating a row comes here too, and it can be a heading or an orphan; the button's state
    // already holds that decision.
    if (!openButton->isEnabled())
        return;
    // Set before accept() ends the dialog; closing it another way leaves it untouched.
    m_chosen = currentId();
    accept();
}

void MarksList::removeCurrent() {
    // A heading or an empty list gives no id, and then the question is not asked.
    const QString id = currentId();
    if (id.isEmpty() || !askQuestion(QStringLiteral("أتحذف هذه العلامة؟")))
        return;
    m_marks.remove(id);
    // The row after it takes its place.
    QTreeWidgetItem *item = tree->currentItem();
    // The neighbour is made current while the old rows still stand, because fill() keeps the
    // current mark by its id. With A, B and C listed, deleting B moves to C, and the rebuilt list
    // stays on C.
    QTreeWidgetItem *next = tree->itemBelow(item);
    // The row below may be the next chapter's heading, which is passed over to reach its first
    // mark.
    while (next && next->data(0, idRole).toString().isEmpty())
        next = tree->itemBelow(next);
    // After the last mark the row above is taken. If that is a heading, its empty id makes fill()
    // choose the first mark.
    if (!next)
        next = tree->itemAbove(item);
    if (next)
        tree->setCurrentItem(next);
    fill();
}

// Qt's own dialog in the program's Arabic, which asks before a file is replaced.
void MarksList::exportAll() {
    QFileDialog dialog(this, exportButton->text());
    dialog.setObjectName(QStringLiteral("ExportMarks"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // This list stays on top itself, so a dialog without the flag could open behind it.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Markdown (*.md)"));
    dialog.setDefaultSuffix(QStringLiteral("md"));
    dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QString name = QStringLiteral("علامات %1").arg(Application::instance().title());
    // A "/" in the title would be read as a directory separator: "a/b" becomes "a-b".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    dialog.selectFile(name + QStringLiteral(".md"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The full list is handed over, orphans included, whichever row is current.
    exportMarks(m_marks.marks(), path);
    status->setText(QStringLiteral("كُتبت العلامات في ") + QFileInfo(path).fileName());
}
