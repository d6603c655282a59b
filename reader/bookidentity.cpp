// SPDX-License-Identifier: MIT
#include "bookidentity.h"

#include "content/bookname.h"
#include "content/ownpackage.h"

#include <QCryptographicHash>

QString BookIdentity::applicationTitle() const {
    return builtIn || title.isEmpty() ? QStringLiteral("Qavelund") : title;
}

QString BookIdentity::storeName() const {
    if (builtIn)
        return QStringLiteral("qavelund");
    // The line break parts the two names, so title "ab" with author "c" hashes otherwise than "a"
    // with "bc".
    const QString named =
        title.isEmpty() ? QStringLiteral("edition\n") + edition : title + QChar(u'\n') + author;
    // Half of the 32-byte digest, as 32 hex digits. It names the store file, so after a change
    // here readers' existing stores are no longer found.
    return QString::fromLatin1(
        QCryptographicHash::hash(named.toUtf8(), QCryptographicHash::Sha256).left(16).toHex());
}

BookIdentity identityOf(const FilePackage &package) {
    if (!package.appended)
        return {};
    // Zero-padded to eight digits: a checksum of 0x1A2B gives "00001a2b".
    BookIdentity identity{false, {}, {}, QStringLiteral("%1").arg(package.checksum, 8, 16, QChar(u'0'))};
    for (const PackageEntry &e : package.blobs) {
        if (QLatin1String(e.kind).compare(blob::bookNameKind, Qt::CaseInsensitive) != 0 ||
            QLatin1String(e.name).compare(blob::bookNameName, Qt::CaseInsensitive) != 0)
            continue;
        // A blob that does not read leaves the names as they were; of several that do, the last
        // counts.
        if (const auto name = blob::readBookName(QByteArrayView(e.data, e.size))) {
            identity.title = name->title;
            identity.author = name->author;
        }
    }
    return identity;
}

BookIdentity ownBookIdentity() {
    return identityOf(ownPackage());
}
