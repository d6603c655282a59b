// SPDX-License-Identifier: MIT
#include "attachedletters.h"

#include "arabicmarks.h"

#include <QString>
#include <algorithm>

namespace {

// `rest` is set only on a match and `s` is a copy of the view, so a caller may pass one view as
// both and an absent head leaves it unchanged.
bool startsWithAny(QStringView s, std::initializer_list<QStringView> heads, QStringView &rest) {
    for (QStringView head : heads) {
        if (s.startsWith(head)) {
            rest = s.sliced(head.size());
            return true;
        }
    }
    return false;
}

} // namespace

bool attachesBefore(QStringView letters) {
    QStringView rest = letters;
    startsWithAny(rest, {u"و", u"ف"}, rest);
    // Tested before a single ل is taken off: that would leave a second ل, which is no article, and
    // "ولل" would be refused.
    if (rest == u"لل")
        return true; // ل on the article, its alef dropped
    startsWithAny(rest, {u"ب", u"ك", u"ل"}, rest);
    startsWithAny(rest, {u"ال"}, rest);
    // "وبال" loses و, ب and ال in turn and ends empty; letters out of that order remain and refuse
    // the run.
    return rest.isEmpty();
}

bool attachesAfter(QStringView letters) {
    static constexpr QStringView endings[] = {u"",   u"ه",  u"ها",  u"هم", u"هن", u"هما", u"ك",
                                              u"كم", u"كن", u"كما", u"ي",  u"ني", u"نا"};
    return std::find(std::begin(endings), std::end(endings), letters) != std::end(endings);
}

QString bareLetters(QStringView text) {
    QString bare;
    bare.reserve(text.size());
    for (QChar c : text) {
        if (!isPassedOver(c))
            bare += c;
    }
    return bare;
}
