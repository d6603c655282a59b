#include "workstore.h"

#include "content/error.h"

#include <QFile>
#include <QStringDecoder>

void WorkStore::Load(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(file));
    QStringDecoder decode("windows-1256");
    const QString text = decode(in.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    m_lines = lines;
}

int WorkStore::Count() const {
    const int n = int(m_lines.size());
    return n > 0 && m_lines.last().isEmpty() ? n - 1 : n;
}

QString WorkStore::Line(int i) const { return m_lines.value(i); }
