// SPDX-License-Identifier: MIT
#include "pagelinks.h"

#include "pack/bookerror.h"

#include <QRegularExpression>

// Scans a page's href and src attributes and throws BookError at the first local target that is
// not one of the numbered pages. Each value is unquoted and trimmed, then cut down to its file
// part, which is matched against the page name pattern and the page count.
void checkPageLinks(const QString &path, const QString &html, int pageCount) {
    static const QRegularExpression attribute(
        QStringLiteral("\\b(?:href|src)\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:|^//"));
    static const QRegularExpression sibling(QStringLiteral("^(?:\\./)?([1-9][0-9]*)\\.htm$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = attribute.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString target = m.captured(1);
        if (target.startsWith(u'"') || target.startsWith(u'\''))
            target = target.mid(1, target.size() - 2);
        target = target.trimmed();
        // `2.htm?x#top` is cut to `2.htm`, while `#top` leaves nothing and passes as a place in
        // the page itself.
        const QString file = target.section(u'#', 0, 0).section(u'?', 0, 0);
        if (file.isEmpty() || scheme.match(target).hasMatch())
            continue;
        const QRegularExpressionMatch page = sibling.match(file);
        // With five pages `3.htm` passes and `6.htm` is refused; the pattern has no match for
        // `0.htm` or `03.htm`.
        if (page.hasMatch() && page.captured(1).toInt() <= pageCount)
            continue;
        const int line = int(html.left(m.capturedStart()).count(u'\n')) + 1;
        throw BookError(QStringLiteral("%1:%2: the local link %3 leads nowhere (the pages are "
                                       "1.htm to %4.htm)")
                            .arg(path)
                            .arg(line)
                            .arg(target)
                            .arg(pageCount));
    }
}
