#include "edit.h"

Edit::Edit(QWidget *parent) : QLineEdit(parent) {
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void Edit::SetColour(QRgb colour) {
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor::fromRgb(colour));
    setPalette(p);
}
