// SPDX-License-Identifier: MIT
#include "noteeditor.h"

#include "platform/application.h"
#include "platform/edit.h"
#include "platform/guard.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int quoteShown = 160; // characters of the highlighted text at the editor's head

} // namespace

// A colour out of range gets the name at the nearer end: -1 the first, 7 the fourth. The order of
// the names is the order of the colour numbers kept in the marks.
QString highlightColourName(int colour) {
    static const std::array<QString, 4> names{QStringLiteral("أصفر"), QStringLiteral("أخضر"),
                                              QStringLiteral("برتقالي"), QStringLiteral("وردي")};
    return names[qBound(0, colour, 3)];
}

NoteEditor::NoteEditor(QWidget *over, const QString &quote, const QString &note, int colour,
                       const std::array<QRgb, 4> &colours)
    : QDialog(over->window()), noteBox(new Edit(this)) {
    setObjectName(QStringLiteral("NoteEditor"));
    setWindowTitle(Application::instance().captionFor(QStringLiteral("ملاحظة على التظليل")));
    setWindowFlag(Qt::WindowStaysOnTopHint); // above the reader and the reading view
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *rows = new QVBoxLayout(this);
    // A quote of 200 characters shows its first 160 and an ellipsis; one of exactly 160 is shown
    // whole.
    const QString shown = quote.size() > quoteShown ? quote.left(quoteShown) + u'…' : quote;
    auto *head = new QLabel(QStringLiteral("«%1»").arg(shown), this);
    head->setWordWrap(true);
    // Plain text, since a label left to detect the format could take a quote holding tags for
    // markup.
    head->setTextFormat(Qt::PlainText);
    rows->addWidget(head);

    auto *noteLabel = new QLabel(QStringLiteral("الملاحظة:"), this);
    noteLabel->setBuddy(noteBox);
    rows->addWidget(noteLabel);
    noteBox->SetText(note);
    noteBox->setAccessibleName(QStringLiteral("الملاحظة"));
    noteBox->setMinimumWidth(360);
    rows->addWidget(noteBox);

    auto *swatches = new QHBoxLayout;
    swatches->addWidget(new QLabel(QStringLiteral("اللون:"), this));
    // The four buttons share the dialog as parent, so Qt makes them exclusive: checking one
    // unchecks the others. Their index is the colour number that colour() returns.
    for (int i = 0; i < 4; ++i) {
        auto *choice = new QRadioButton(highlightColourName(i), this);
        // The full name carries the word for colour, since a screen reader may read the button
        // without the label before the row.
        choice->setAccessibleName(QStringLiteral("اللون ") + highlightColourName(i));
        // The highlight colour replaces the palette's Button role, which then fills the button's
        // background; without the fill and the role set below, the swatch would not show it.
        QPalette p = choice->palette();
        p.setColor(QPalette::Button, QColor::fromRgb(colours[i]));
        choice->setPalette(p);
        choice->setAutoFillBackground(true);
        choice->setBackgroundRole(QPalette::Button);
        // Bounded as in highlightColourName(), so one choice starts checked whatever number comes
        // in: 9 checks the last.
        choice->setChecked(i == qBound(0, colour, 3));
        colourChoices[i] = choice;
        swatches->addWidget(choice);
    }
    swatches->addStretch();
    rows->addLayout(swatches);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("حفظ"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("إلغاء"), QDialogButtonBox::RejectRole);
    connectGuarded(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    connectGuarded(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    rows->addWidget(buttons);
    // The keyboard starts in the note, so the reader can type at once.
    noteBox->setFocus();
}

QString NoteEditor::note() const {
    // A note of nothing but spaces comes back empty, the same as no note.
    return noteBox->Text().trimmed();
}

int NoteEditor::colour() const {
    for (int i = 0; i < 4; ++i)
        if (colourChoices[i]->isChecked())
            return i;
    // Reached only if no button is checked, which the constructor's choice and the exclusive
    // buttons prevent.
    return 0;
}
