// SPDX-License-Identifier: MIT
#include "readerplace.h"

#include "richtext/control/richedit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Saving writes this as the first line and loading compares that line whole, so changing it makes
// every place already kept unreadable.
constexpr char header[] = "qavelund place 1";
constexpr qint64 largestFile = 256; // a place written by the program is far shorter

// The value of the line "key=value" as a number of at least `least`.
std::optional<int> field(const QByteArray &line, const char *key, int least) {
    // With the '=' in the prefix, a longer key that merely begins with this one does not match.
    const QByteArray prefix = QByteArray(key) + '=';
    if (!line.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    // An empty value, as in "top=", or one too large for an int clears ok.
    const int value = line.mid(prefix.size()).toInt(&ok);
    if (!ok || value < least)
        return std::nullopt;
    return value;
}

} // namespace

QString readerPlaceFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qavelund/place");
}

std::optional<ReaderPlace> loadReaderPlace() {
    QFile file(readerPlaceFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The one extra byte tells a file over the limit from one of exactly 256 bytes.
    const QByteArray bytes = file.read(largestFile + 1);
    if (bytes.size() > largestFile || !bytes.endsWith('\n'))
        return std::nullopt;
    // Without dropping the last newline, split would give a fifth, empty element and the count
    // below would fail.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() != 4 || lines[0] != header)
        return std::nullopt;
    const std::optional<int> chapter = field(lines[1], "chapter", 1);
    const std::optional<int> top = field(lines[2], "top", 0);
    const std::optional<int> size = field(lines[3], "size", RichEdit::SmallestSizeStep);
    if (!chapter || !top || !size || *size > RichEdit::LargestSizeStep)
        return std::nullopt;
    return ReaderPlace{*chapter, *top, *size};
}

void saveReaderPlace(const ReaderPlace &place) {
    const QString path = readerPlaceFile();
    // QSaveFile does not create missing directories.
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The line order and the closing newline must match what loadReaderPlace expects.
    file.write(QStringLiteral("%1\nchapter=%2\ntop=%3\nsize=%4\n")
                   .arg(QLatin1String(header))
                   .arg(place.chapter)
                   .arg(place.top)
                   .arg(place.sizeStep)
                   .toLatin1());
    // Only this puts the new file in place; it refuses if a write failed.
    file.commit();
}
