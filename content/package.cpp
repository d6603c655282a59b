// SPDX-License-Identifier: MIT
#include "package.h"

#include "base/error.h"

#include <utility>

namespace {

bool equalsIgnoringAsciiCase(const QString &asked, const char *stored) {
    const qsizetype length = qstrlen(stored);
    if (asked.size() != length)
        return false;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t a = asked.at(i).unicode();
        const char16_t s = static_cast<unsigned char>(stored[i]);
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        if (lower(a) != lower(s))
            return false;
    }
    return true;
}

} // namespace

QByteArrayView lookupBlob(const QString &kind, const QString &name) {
    const std::pair<const PackageEntry *, int> tables[] = {
        {packageEntries, packageEntryCount}, {pictures2xEntries, pictures2xEntryCount}};
    for (const auto &[entries, count] : tables) {
        for (int i = 0; i < count; ++i) {
            const PackageEntry &entry = entries[i];
            if (equalsIgnoringAsciiCase(kind, entry.kind) &&
                equalsIgnoringAsciiCase(name, entry.name))
                return QByteArrayView(entry.data, entry.size);
        }
    }
    throw Error(QStringLiteral("Resource %1 not found").arg(name));
}
