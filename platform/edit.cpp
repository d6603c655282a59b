#include "edit.h"

#include "colour.h"

Edit::Edit(QWidget *parent) : QLineEdit(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Edit::SetColour(QRgb colour) {
    setBaseColour(*this, colour);
}
