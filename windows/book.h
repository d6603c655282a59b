#pragma once

#include "skin.h"

class ListBox;

// The reader: the chapter list across the top and the chapter on show below it.
class Tbookf : public SkinnedForm {
    Q_OBJECT
public:
    Tbookf();

    ListBox *const ListBox1; // the chapter list: row r stands for chapter r + 1

private:
    void FormCreate();
    void FormShow();
    void fillChapterList();
};

extern Tbookf *bookf;
