// SPDX-License-Identifier: MIT
#pragma once

#include "colour.h"

#include <QLineEdit>

// The single-line edit box, on a background colour of the window's choosing. Its text runs in
// the direction of its first letter: Arabic (and an empty box) from the right edge, Latin from
// the left. At the other end a small mark tells what the keys type: "ع" or "EN".
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget *parent);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    void Clear() { clear(); }

    void SetColours(const TextColours &colours);

    // The mark shown now: "ع" or "EN".
    static QString modeMark();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using QLineEdit::clear;
    using QLineEdit::insert;
    using QLineEdit::setText;
    using QLineEdit::text;

    void followText();
    QFont markFont() const;
    int markWidth() const;
};
