// SPDX-License-Identifier: MIT
#include "openedurls.h"

#include <QDesktopServices>

namespace support {

OpenedUrls::OpenedUrls(const QStringList &schemes) : m_schemes(schemes) {
    // Qt looks the slot up by this name at run time, so renaming openUrl in the header alone would
    // still compile.
    for (const QString &scheme : m_schemes)
        QDesktopServices::setUrlHandler(scheme, this, "openUrl");
}

OpenedUrls::~OpenedUrls() {
    for (const QString &scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace support
