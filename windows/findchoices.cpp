// SPDX-License-Identifier: MIT
#include "findchoices.h"

#include <QCheckBox>

// Builds a find box's check boxes, owned by their parent, and reads two of them, each
// independently of the other, into the mode a find takes.
QCheckBox *findChoice(QWidget *parent, const layout::Control &entry) {
    auto *box = new QCheckBox(QString::fromUtf8(entry.caption), parent);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setAttribute(Qt::WA_NoMousePropagation); // a control: no drag starts on it
    return box;
}

FindMode findModeOf(const QCheckBox *wholeWords, const QCheckBox *allForms) {
    return {.wholeWords = wholeWords->isChecked(), .allForms = allForms->isChecked()};
}
