// SPDX-License-Identifier: MIT
#include "bookinfo.h"

#include "base/say.h"
#include "pack/bookerror.h"
#include "pack/bookfiles.h"

#include <algorithm>
#include <utility>

namespace {

// Reads book.ini line by line into a BookInfo and throws a BookError at the first line it can't
// take. This table ties each key to the member it fills, so a new key needs a row here and a
// mention in the message that lists the keys. Whether the title and author were given is known
// only after the last line, so that check follows the loop.
constexpr std::pair<const char *, QString BookInfo::*> keys[] = {
    {"title", &BookInfo::title},     {"author", &BookInfo::author},
    {"name", &BookInfo::name},       {"version", &BookInfo::version},
    {"licence", &BookInfo::licence}, {"maintainer", &BookInfo::maintainer}};

// A character that would break a line, a field or a file the values are written into.
bool isControl(QChar c) {
    // Tabs and carriage returns are in the control category; the two Unicode separators have
    // categories of their own and are named one by one.
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

} // namespace

BookInfo readBookInfo(const BookDir &book) {
    const QString file = QStringLiteral("book.ini");
    const QString path = book.pathOf(file);
    const QString text = utf8Text(book.read(file), path);
    BookInfo info;
    int number = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Counted before blank lines and comments are skipped, so messages give the line's true
        // place in the file.
        ++number;
        // Trimming also drops the CR that a CR LF file leaves after the split.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';') ||
            line == QLatin1String("[book]"))
            continue;
        // The first equals sign divides the line, so "title = a = b" gives the value "a = b".
        // Without one, the index is -1 and left() returns the whole line; a bare "title" would
        // then match a key, hence the separate test for a negative index below.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A key given twice passes, and the later value replaces the earlier.
        QString *field = nullptr;
        for (const auto &[name, member] : keys) {
            if (key == QLatin1String(name))
                field = &(info.*member);
        }
        if (equals < 0 || !field)
            throw BookError(say("%1:%2: not a line `key = value` of a key it takes (title, "
                                "author, name, version, licence, maintainer)",
                                "%1:%2: ليس سطرا `مفتاح = قيمة` لمفتاح مقبول (title، author، "
                                "name، version، licence، maintainer)")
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
        if (std::any_of(value.begin(), value.end(), isControl))
            throw BookError(say("%1:%2: the %3 holds a control character",
                                "%1:%2: في قيمة %3 حرف تحكم")
                                .arg(path)
                                .arg(number)
                                .arg(key));
        *field = value;
    }
    // An empty value was refused in the loop, so an empty field here means that its line is
    // absent.
    for (const auto &[key, value] : {std::pair{"title", &info.title}, {"author", &info.author}}) {
        if (value->isEmpty())
            throw BookError(say("%1: the book's %2 is missing", "%1: لا يوجد السطر `%2 = …`")
                                .arg(path, QLatin1String(key)));
    }
    return info;
}
