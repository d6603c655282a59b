// SPDX-License-Identifier: MIT
#include "bookinfo.h"

#include "base/say.h"
#include "pack/bookerror.h"
#include "pack/bookfiles.h"

BookInfo readBookInfo(const BookDir &book) {
    const QString file = QStringLiteral("book.ini");
    const QString path = book.pathOf(file);
    const QString text = utf8Text(book.read(file), path);
    BookInfo info;
    int number = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++number;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') ||
            line == QLatin1String("[book]"))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        QString *field = key == QLatin1String("title")    ? &info.title
                         : key == QLatin1String("author") ? &info.author
                                                          : nullptr;
        if (equals < 0 || !field)
            throw BookError(say("%1:%2: not a line `title = …` or `author = …`",
                                "%1:%2: ليس سطرا `title = …` ولا `author = …`")
                                .arg(path)
                                .arg(number));
        if (value.isEmpty())
            throw BookError(
                say("%1:%2: the %3 is empty", "%1:%2: قيمة %3 فارغة").arg(path).arg(number).arg(key));
        if (value.size() > longestTitle)
            throw BookError(say("%1:%2: the %3 is %4 characters long, at most %5 are "
                                "taken",
                                "%1:%2: طول قيمة %3 %4 حرفا، والمقبول %5 على الأكثر")
                                .arg(path)
                                .arg(number)
                                .arg(key)
                                .arg(value.size())
                                .arg(longestTitle));
        *field = value;
    }
    for (const auto &[key, value] : {std::pair{"title", &info.title}, {"author", &info.author}}) {
        if (value->isEmpty())
            throw BookError(say("%1: the book's %2 is missing", "%1: لا يوجد السطر `%2 = …`")
                                .arg(path, QLatin1String(key)));
    }
    return info;
}
