// SPDX-License-Identifier: MIT
#include "package.h"

#include "base/error.h"
#include "ownpackage.h"


namespace {

// Unequal lengths fail at once, which keeps the loop inside both strings. "trial3" matches a
// stored "TRIAL3".
bool equalsIgnoringAsciiCase(const QString &asked, const char *stored) {
    const qsizetype length = qstrlen(stored);
    if (asked.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t a = asked.at(i).unicode();
        // Through unsigned char, a byte above 0x7F stays below 0x100 instead of being
        // sign-extended.
        const char16_t s = static_cast<unsigned char>(stored[i]);
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        if (lower(a) != lower(s))
            return false;
    }
    return true;
}

} // namespace

QByteArrayView lookupBlob(const QString &kind, const QString &name) {
    const FilePackage &own = ownPackage();
    // The first match wins, so an entry of the package proper hides one of the same kind and name
    // among the larger pictures.
    for (const auto *table : {&own.blobs, &own.pictures2x}) {
        for (const PackageEntry &entry : *table) {
            if (equalsIgnoringAsciiCase(kind, entry.kind) &&
                equalsIgnoringAsciiCase(name, entry.name))
                return QByteArrayView(entry.data, entry.size);
        }
    }
    throw Error(QStringLiteral("Resource %1 not found").arg(name));
}
