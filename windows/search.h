#pragma once

#include "skin.h"

// The whole-book search window.
class Tsearchf : public SkinnedForm {
    Q_OBJECT
public:
    Tsearchf();

private:
    void FormShow();
    void Label1Click();
    void Label2Click();
};

extern Tsearchf *searchf;
