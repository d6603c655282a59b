// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QRgb>
#include <array>

class Edit;
class QRadioButton;

// The names of the highlights' four colours, as the menus and the editor say them.
QString highlightColourName(int colour);

// The small editor of a highlight's note: the highlighted words at its head, the note in the
// program's own edit box (Arabic, or Latin after Alt+Shift, as in the find boxes) and the four
// colours to highlight in. Enter saves, Escape leaves everything as it was.
class NoteEditor : public QDialog {
    Q_OBJECT
public:
    NoteEditor(QWidget *over, const QString &quote, const QString &note, int colour,
               const std::array<QRgb, 4> &colours);

    QString note() const;
    int colour() const;

    Edit *const noteBox;
    std::array<QRadioButton *, 4> colourChoices;
};
