#include "work.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1() {
    setObjectName(QStringLiteral("Form1"));
}
