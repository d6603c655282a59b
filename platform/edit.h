#pragma once

#include <QLineEdit>
#include <QRgb>

// The single-line edit box: one line of text typed right to left, on a background colour of
// the window's choosing.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget *parent);

    void SetColour(QRgb colour);
};
