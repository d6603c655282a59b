#include "work.h"

TForm1 *Form1 = nullptr;

#include "layout.h"

TForm1::TForm1() {
    setObjectName(QStringLiteral("Form1"));
    RichEdit2.resize(711, 308);
    RichEdit2.SetColour(layout::paper);
}
