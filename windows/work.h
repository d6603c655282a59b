#pragma once

#include "platform/form.h"
#include "workstore.h"

// The hidden work window: never shown, no skin; it holds the work store, the chapter titles.
class TForm1 : public Form {
    Q_OBJECT
public:
    TForm1();

    WorkStore RichEdit1;
};

extern TForm1 *Form1;
