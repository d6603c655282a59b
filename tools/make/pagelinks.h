// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Refuses an information page with a local link that leads nowhere: inside the program the
// pages stand beside one another as 1.htm … N.htm, so a link or source without a scheme must
// name one of them (an anchor after it, or a link to an anchor of the page itself, is fine).
void checkPageLinks(const QString &path, const QString &html, int pageCount);
