#pragma once

#include "skin.h"

// What the reader's find and the whole-book search say when they found nothing.
QString noSearchResults();

// The whole-book search window.
class Tsearchf : public SkinnedForm {
    Q_OBJECT
public:
    Tsearchf();

    // The hand-off of the hit opened last, which the reader applies when it shows; 0 until a
    // hit has been opened.
    qint32 HitStart = 0;
    qint32 HitLength = 0;
    qint32 HitChapter = 0;

private:
    void FormShow();
};

extern Tsearchf *searchf;
