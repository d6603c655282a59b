#pragma once

#include "skin.h"

// The whole-book search window.
class Tsearchf : public SkinnedForm {
    Q_OBJECT
public:
    Tsearchf();

private:
    void FormShow();
};

extern Tsearchf *searchf;
