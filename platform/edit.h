#pragma once

#include <QLineEdit>
#include <QRgb>

// The single-line edit box: one line of text typed right to left, on a background colour of
// the window's choosing. The program reads and sets its text through the verbs below.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget *parent);

    QString Text() const { return text(); }
    void SetText(const QString &text) { setText(text); }
    void Clear() { clear(); }

    void SetColour(QRgb colour);

private:
    using QLineEdit::clear;
    using QLineEdit::insert;
    using QLineEdit::setText;
    using QLineEdit::text;
};
