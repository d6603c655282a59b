#pragma once

#include "skin.h"

class ListBox;
class RichEdit;

// The reader: the chapter list across the top and the chapter on show below it.
class Tbookf : public SkinnedForm {
    Q_OBJECT
public:
    Tbookf();

    ListBox *const ListBox1;   // the chapter list: row r stands for chapter r + 1
    RichEdit *const RichEdit1; // the text view: the chapter on show

private:
    void FormCreate();
    void FormShow();
    void fillChapterList();
    void Label5Click();
};

extern Tbookf *bookf;
