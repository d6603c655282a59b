#pragma once

#include "platform/form.h"
#include "richtext/richedit.h"
#include "workstore.h"

// The hidden work window: never shown, no skin; it holds the work store, the chapter titles,
// and the print staging control, which holds the chapter the whole-book print prints.
class TForm1 : public Form {
    Q_OBJECT
public:
    TForm1();

    WorkStore contents; // the chapter titles: the book's table of contents
    RichEdit RichEdit2{this};
};

extern TForm1 *Form1;
