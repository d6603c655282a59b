// SPDX-License-Identifier: MIT
#include "debpackage.h"

#include "bookinfo.h"
#include "debarchive.h"
#include "debname.h"

#include "base/say.h"
#include "pack/bookerror.h"
#include "pack/bookfiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

// The licences Debian keeps in /usr/share/common-licenses, which a copyright file names rather
// than quotes; a trailing + ("or any later version") names the same file.
constexpr const char *commonLicences[] = {
    "Apache-2.0", "Artistic", "BSD",     "CC0-1.0", "GFDL-1.2", "GFDL-1.3", "GPL-1",  "GPL-2",
    "GPL-3",      "LGPL-2",   "LGPL-2.1", "LGPL-3", "MPL-1.1",  "MPL-2.0"};

// The limit, one mebibyte, handed to readPlainFile for both files the build carried beside the
// program.
constexpr qint64 largestCarried = 1024 * 1024;

const QString ini = QStringLiteral("book.ini");

// For mistakes in the book's settings: the message starts with the path of book.ini. Being
// noreturn, it lets licenceOf end in a call to it without returning a value.
[[noreturn]] void refuse(const BookDir &book, const QString &what) {
    throw BookError(book.pathOf(ini) + QStringLiteral(": ") + what);
}

// What the build carried beside the program: the control fields of its dependencies and the
// program's own copyright file.
struct Carried {
    // Only recommends may be empty once carriedBeside has returned; it refuses a file that lacks
    // either of the other two.
    QString depends, recommends, architecture;
    QString copyright;
};

Carried carriedBeside(const QString &copied) {
    const QString dir = QFileInfo(copied).absolutePath();
    for (const QString &folder : {dir + QStringLiteral("/packaging"),
                                  dir + QStringLiteral("/../share/qavelund")}) {
        const QString fields = folder + QStringLiteral("/book-package");
        if (!QFileInfo::exists(fields))
            continue;
        Carried carried;
        const QString text = utf8Text(readPlainFile(fields, largestCarried), fields);
        for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
            // Without a ": " the key is the whole line and the value a meaningless piece of it;
            // the check below throws before either is stored.
            const qsizetype colon = line.indexOf(QLatin1String(": "));
            const QString key = line.left(colon), value = line.mid(colon + 2);
            // The key picks the member to fill, so a field given twice keeps its last value.
            QString *field = key == QLatin1String("Depends")        ? &carried.depends
                             : key == QLatin1String("Recommends")   ? &carried.recommends
                             : key == QLatin1String("Architecture") ? &carried.architecture
                                                                    : nullptr;
            // The colon needs its own test, since a line of just "Depends" would otherwise pass as
            // a known key.
            if (colon < 0 || !field)
                throw BookError(say("%1: not a field of the package: %2",
                                    "%1: ليس حقلا من حقول الحزمة: %2")
                                    .arg(fields, line));
            *field = value;
        }
        if (carried.depends.isEmpty() || carried.architecture.isEmpty())
            throw BookError(say("%1: the dependencies or the architecture are missing",
                                "%1: تنقصه التبعيات أو المعمارية")
                                .arg(fields));
        const QString copyright = folder + QStringLiteral("/copyright");
        carried.copyright = utf8Text(readPlainFile(copyright, largestCarried), copyright);
        return carried;
    }
    throw BookError(say("%1: the program's package dependencies are not beside it "
                        "(packaging/book-package or ../share/qavelund/book-package)",
                        "%1: تبعيات حزمة البرنامج ليست بجانبه (packaging/book-package أو "
                        "../share/qavelund/book-package)")
                        .arg(copied));
}

// Text wrapped at `width` characters, for the lines of a control field or a copyright file:
// the first line after `first` characters of its own, each line after it given a leading space;
// a word longer than a line is cut.
QString wrapped(const QString &text, qsizetype width, qsizetype first) {
    QStringList lines;
    QString line;
    // With a width of 79 and 9 characters taken by "Comment: ", the first line has room for 70;
    // the later ones have 78, as the join below puts a space before each.
    qsizetype room = width - first;
    const auto flush = [&] {
        lines << line;
        line.clear();
        room = width - 1;
    };
    for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space between the words. An empty line is never flushed here, which matters
        // because a blank line would end the paragraph in a control file.
        if (!line.isEmpty() && line.size() + 1 + word.size() > room)
            flush();
        // The line is empty whenever this loop runs, as a word that did not fit has just flushed
        // it, so nothing is overwritten. At width 79 with 9 taken, a word of 200 characters is cut
        // into 70, 78 and 52.
        while (word.size() > room) {
            line = word.left(room);
            word.remove(0, room);
            flush();
        }
        if (!word.isEmpty())
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines.join(QStringLiteral("\n "));
}

// A backslash begins an escape in a desktop file's value, so each one is doubled to stand for
// itself.
QString desktopValue(QString value) {
    return value.replace(u'\\', QLatin1String("\\\\"));
}

// The characters replaced (<, >, & and the double quote) become entities that XML defines too, so
// the HTML escaping serves here.
QString xml(const QString &value) {
    return value.toHtmlEscaped();
}

// A text line of a manual page: no request at its start, no escape in it.
QString roff(QString value) {
    // The \& prints nothing, but with it in front a leading dot or apostrophe is no longer a
    // request; \e prints a backslash.
    return QStringLiteral("\\&") + value.replace(u'\\', QLatin1String("\\e"));
}

// The icon: the whole splash across the program icon's rounded tile, the splash's middle square
// blurred behind it (shrunk and grown again) filling the tile above and below, so no part of the
// title drawn on it is cut off.
QByteArray iconPng(const QImage &splash, int size) {
    // The largest centred square: a splash of 1200 by 800 gives a side of 800 taken from x = 200,
    // y = 0. Going down to 8 by 8 pixels and up again is what blurs it.
    const int side = std::min(splash.width(), splash.height());
    const QImage behind = splash.copy((splash.width() - side) / 2, (splash.height() - side) / 2,
                                      side, side)
                              .scaled(8, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A new QImage holds undefined pixels; the fill makes the corners outside the tile
    // transparent.
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath tile;
    // The tile is measured on a grid of 256, so it keeps its shape at each size: for an icon of 48
    // the unit is 0.1875, the margin 1.5 and the corner radius 8.25.
    const qreal unit = size / 256.0;
    tile.addRoundedRect(QRectF(8 * unit, 8 * unit, size - 16 * unit, size - 16 * unit), 44 * unit,
                        44 * unit);
    // Set before either picture is drawn, so that both are cut to the rounded tile.
    p.setClipPath(tile);
    p.drawImage(0, 0, behind);
    // Only the width is fixed and the height follows: at size 48 a splash of 1200 by 800 becomes
    // 48 by 32 and is drawn from y = 8, the blurred square showing above and below it.
    const QImage whole = splash.scaledToWidth(size, Qt::SmoothTransformation);
    p.drawImage(0, (size - whole.height()) / 2, whole);
    // The painter has to be done with the image before it is saved.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    return png;
}

struct Licence {
    QString field;      // the License field of the book's stanza, its text or pointer included
    QString standalone; // a License paragraph of its own, when the book brings the text
};

Licence licenceOf(const BookDir &book, const QString &name, const QString &programCopyright) {
    static const QRegularExpression shortName(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.+-]{0,63}$"));
    if (name.isEmpty())
        refuse(book, say("the package needs the book's licence: `licence = …` (CC-BY-SA-4.0, "
                         "for one)",
                         "تحتاج الحزمة إلى رخصة الكتاب: `licence = …` (CC-BY-SA-4.0 مثلا)"));
    if (!shortName.match(name).hasMatch())
        refuse(book, say("the licence '%1' is not a licence's short name (letters, digits, . + -)",
                         "الرخصة '%1' ليست اسما مختصرا لرخصة (حروف وأرقام و . + -)")
                         .arg(name));
    // Only the lookup and the path lose the plus: GPL-3+ points to the file GPL-3, while the field
    // still says GPL-3+.
    QString common = name;
    if (common.endsWith(u'+'))
        common.chop(1);
    for (const char *known : commonLicences) {
        if (common == QLatin1String(known))
            return {name + QStringLiteral("\n On Debian systems, the full text of this licence is "
                                          "in\n /usr/share/common-licenses/") +
                        common + QStringLiteral("."),
                    {}};
    }
    // The newline and space after the name ask for a paragraph with the licence's text under it. A
    // stanza that only names the licence does not count, nor does a longer name that begins the
    // same way.
    if (programCopyright.contains(QStringLiteral("\nLicense: ") + name + QStringLiteral("\n ")))
        return {name, {}};
    if (std::optional<QByteArray> own = book.readIfThere(QStringLiteral("licence.txt"))) {
        QStringList lines;
        // A blank line would end the paragraph, so it is written as a lone dot. The lines lose
        // their own indentation, and the join below gives each the single space that marks a
        // continuation.
        for (const QString &line :
             utf8Text(*own, book.pathOf(QStringLiteral("licence.txt"))).trimmed().split(u'\n'))
            lines << (line.trimmed().isEmpty() ? QStringLiteral(".") : line.trimmed());
        return {name, QStringLiteral("License: ") + name + QStringLiteral("\n ") +
                          lines.join(QStringLiteral("\n "))};
    }
    refuse(book, say("the licence %1 is neither one Debian keeps in /usr/share/common-licenses "
                     "nor one of the program's; put its text in licence.txt beside book.ini",
                     "الرخصة %1 ليست من رخص /usr/share/common-licenses ولا من رخص البرنامج؛ "
                     "ضع نصها في licence.txt بجانب book.ini")
                     .arg(name));
}

// The copyright file: the book's header and stanza, then the program's own stanzas, so the
// book's (its files named, the last to match) stands after the program's "Files: *".
QString copyrightFile(const BookInfo &info, const QString &name, const Licence &licence,
                      const QString &programCopyright, const QString &year) {
    QStringList files, licences;
    // Paragraphs are told apart by one empty line. The first is the header of the program's file,
    // which is dropped because the book's header replaces it; the others are sorted by whether
    // they start with "Files:".
    const QStringList paragraphs = programCopyright.trimmed().split(QStringLiteral("\n\n"));
    for (const QString &paragraph : paragraphs.mid(1))
        (paragraph.startsWith(QLatin1String("Files:")) ? files : licences) << paragraph;
    QStringList out;
    // Title and author are filled in by a single arg call, which does not look for places in the
    // text it inserts, so a "%3" in a title stays as written.
    out << QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                          "Upstream-Name: %1\nUpstream-Contact: %2\nComment: %3")
               .arg(name, info.maintainer,
                    wrapped(QStringLiteral("%1, by %2, made into one program by Qavelund %3. The "
                                           "book is under %4, the program that carries it under "
                                           "the licences of the stanzas before the book's.")
                                .arg(info.title, info.author, QStringLiteral(QAVELUND_VERSION),
                                     info.licence),
                            79, 9));
    out << files;
    // For a common licence the field runs over several lines, each continuation already starting
    // with a space, so the Comment after it still begins a field of its own.
    out << QStringLiteral("Files: book.ini toc.txt chapters/* pages/* pictures/*\n"
                          "Copyright: %1 %2\nLicense: %3\nComment: %4")
               .arg(year, info.author, licence.field,
                    wrapped(QStringLiteral("The book: its chapters, its table of contents, its "
                                           "pages and its pictures, appended to the program."),
                            79, 9));
    out << licences;
    if (!licence.standalone.isEmpty())
        out << licence.standalone;
    return out.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}

// The name is the command in usr/bin and also the window class; the id is the icon's name. Both
// must agree with the paths bookPackage gives the program and the icons, or the menu entry finds
// neither.
QString desktopEntry(const BookInfo &info, const QString &name, const QString &id) {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n"
                          "GenericName=E-book\nGenericName[ar]=كتاب إلكتروني\n"
                          "Comment=An e-book by %2\nComment[ar]=كتاب إلكتروني من تأليف %2\n"
                          "Exec=%3\nIcon=%4\nStartupWMClass=%3\nTerminal=false\n"
                          "Categories=Education;Literature;\n"
                          "Keywords=book;ebook;Arabic;reader;\nKeywords[ar]=كتاب;قراءة;\n")
        .arg(desktopValue(info.title), desktopValue(info.author), name, id);
}

QString metainfo(const BookInfo &info, const QString &name, const QString &id,
                 const QString &version, const QString &date) {
    // "An e-book by " is 13 characters long, so an author's name of up to 77 is shown and a longer
    // one gives way to the general summary.
    const QString byAuthor = QStringLiteral("An e-book by ") + info.author;
    const QString summary = byAuthor.size() <= 90 ? byAuthor : QStringLiteral("An e-book in Arabic");
    // Only the texts that come freely from the book are escaped. The name and version go in as
    // they are, because the checks in bookPackage leave them no character that XML treats
    // specially.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<component type=\"desktop-application\">\n"
               "  <id>%1</id>\n"
               "  <metadata_license>CC0-1.0</metadata_license>\n"
               "  <project_license>%2 AND MIT AND CC-BY-SA-4.0 AND OFL-1.1 AND "
               "Bitstream-Vera</project_license>\n"
               "  <name>%3</name>\n"
               "  <summary>%4</summary>\n"
               "  <developer_name>%5</developer_name>\n"
               "  <description>\n"
               "    <p>%3, by %5: the whole book in one program made with Qavelund, its "
               "chapters read right to left, with find, copy and print, a search of the whole "
               "book and its information pages.</p>\n"
               "  </description>\n"
               "  <launchable type=\"desktop-id\">%1.desktop</launchable>\n"
               "  <icon type=\"stock\">%1</icon>\n"
               "  <categories>\n    <category>Education</category>\n"
               "    <category>Literature</category>\n  </categories>\n"
               "  <provides>\n    <binary>%6</binary>\n  </provides>\n"
               "  <content_rating type=\"oars-1.1\"/>\n"
               "  <releases>\n    <release version=\"%7\" date=\"%8\"/>\n  </releases>\n"
               "</component>\n")
        .arg(id, xml(info.licence), xml(info.title), xml(summary), xml(info.author), name,
             version, date);
}

// Title and author pass through roff because each stands on a line of its own in the description,
// where a leading dot would be taken for a request and the line lost. The rest of the text is
// written with its hyphens and requests already in roff's form.
QString manualPage(const BookInfo &info, const QString &name, const QString &version,
                   const QString &date) {
    return QStringLiteral(
               ".TH %1 1 \"%2\" \"%3 %4\" \"User Commands\"\n"
               ".SH NAME\n%3 \\- the e-book %5\n"
               ".SH SYNOPSIS\n.B %3\n.RB [ \\-\\-fresh ]\n.br\n.B %3\n"
               ".BI \\-\\-export\\-marks \" file\"\n"
               ".SH DESCRIPTION\n.B %3\nshows the book\n%5\nby\n%6\n"
               "(made into one program by Qavelund %7): its chapters, read right to left, with "
               "find, copy and print, a search of the whole book and its information pages.\n"
               ".SH OPTIONS\n"
               ".TP\n.B \\-\\-fresh\nOpen the reader without the place kept from the last run.\n"
               ".TP\n.BI \\-\\-export\\-marks \" file\"\nWrite the book's bookmarks, highlights "
               "and notes to\n.I file\nas Markdown, and exit, without a display;\n.B \\-\n"
               "writes to the standard output.\n"
               ".TP\n.BR \\-h \", \" \\-\\-help\nShow the options and exit.\n"
               ".TP\n.BR \\-v \", \" \\-\\-version\nShow the book's title, its author and the "
               "version of Qavelund, and exit.\n"
               ".SH SEE ALSO\n.BR qavelund\\-make (1)\n")
        .arg(name.toUpper(), date, name, version, roff(info.title), roff(info.author),
             QStringLiteral(QAVELUND_VERSION));
}

// The layout is fixed by Debian: two spaces before the entry, one before the dashes and two
// between maintainer and date. The C locale keeps the day and month names English whatever the
// user's language. The +0000 is plain text, not worked out from the time, so the moment passed in
// must be in UTC, as madeAt returns it.
QString changelog(const QString &name, const QString &version, const QString &maintainer,
                  const QDateTime &when) {
    return QStringLiteral("%1 (%2) unstable; urgency=medium\n\n"
                          "  * Made into a package by qavelund-make (Qavelund %3).\n\n"
                          " -- %4  %5\n")
        .arg(name, version, QStringLiteral(QAVELUND_VERSION), maintainer,
             QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss +0000")));
}

QString controlFile(const BookInfo &info, const QString &name, const QString &version,
                    const Carried &carried, qint64 installedKb) {
    // "Arabic e-book: " takes 15 of the 72 characters allowed below, so a title of up to 57
    // appears in the synopsis; with a longer one the synopsis is the bare phrase and the title is
    // left to the description under it.
    const QString synopsis = QStringLiteral("Arabic e-book: ") + info.title;
    QString control = QStringLiteral("Package: %1\nVersion: %2\nArchitecture: %3\n"
                                     "Maintainer: %4\nInstalled-Size: %5\nDepends: %6\n")
                          .arg(name, version, carried.architecture, info.maintainer)
                          .arg(installedKb)
                          .arg(carried.depends);
    // Left out altogether when the build named none, rather than written as an empty field.
    if (!carried.recommends.isEmpty())
        control += QStringLiteral("Recommends: ") + carried.recommends + QLatin1Char('\n');
    // The description's text starts after a single space, hence 1 as the characters already taken
    // on its first line; wrapped gives the later lines theirs.
    control += QStringLiteral("Section: text\nPriority: optional\nDescription: %1\n %2\n")
                   .arg(synopsis.size() <= 72 ? synopsis : QStringLiteral("Arabic e-book"),
                        wrapped(QStringLiteral("%1, by %2. The whole book is carried inside one "
                                               "program made with Qavelund %3: its chapters "
                                               "read right to left, with find, copy and print, "
                                               "a search of the whole book and its "
                                               "information pages.")
                                    .arg(info.title, info.author, QStringLiteral(QAVELUND_VERSION)),
                                79, 1));
    return control;
}

// The moment the package's files are dated: SOURCE_DATE_EPOCH when set, as reproducible builds
// ask, else now.
QDateTime madeAt() {
    // An unset or malformed variable leaves number false, and zero or a negative value is treated
    // the same way: the current time is used.
    bool number = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&number);
    return number && epoch > 0 ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC)
                               : QDateTime::currentDateTimeUtc();
}

} // namespace

// Checks all the settings first, then builds the list of installed files, and from the finished
// list works out the checksums and the size that the control archive needs. The program is the
// made program's bytes, while copied is the path of the one it was made from, beside which the
// dependencies are looked for. Returns the package's bytes with its file name.
BookPackage bookPackage(const BookDir &book, const BookInfo &info, const QByteArray &program,
                        QByteArrayView splash, const QString &copied) {
    const QString name = info.name.isEmpty() ? packageNameFor(info.title) : info.name;
    // A name made from the title passes by construction, so this catches one written in book.ini.
    // What follows relies on it: the name goes unescaped into paths, the desktop entry and the
    // manual page.
    if (!isPackageName(name))
        refuse(book, say("the name '%1' is not a package name: a lowercase letter, then "
                         "lowercase letters, digits and single hyphens, %2 to %3 characters",
                         "الاسم '%1' لا يصلح اسما لحزمة: حرف لاتيني صغير ثم حروف صغيرة وأرقام "
                         "وشرطات مفردة، من %2 إلى %3 أحرف")
                         .arg(name)
                         .arg(shortestName)
                         .arg(longestName));
    // Installed under either name, the book would take the place of the program's own package.
    if (name == QLatin1String("qavelund") || name == QLatin1String("qavelund-make"))
        refuse(book, say("the name '%1' is the program's own package's; give the book a `name = …`",
                         "الاسم '%1' اسم حزمة البرنامج نفسه؛ أعط الكتاب `name = …`")
                         .arg(name));
    const QString version = info.version.isEmpty() ? QStringLiteral("1.0") : info.version;
    if (!isDebianVersion(version))
        refuse(book, say("the version '%1' is not a Debian version (1.0, 2.1-3, 1:2.0~rc1)",
                         "الإصدار '%1' لا يصلح إصدارا لحزمة دبيان (1.0 أو 2.1-3 أو 1:2.0~rc1)")
                         .arg(version));
    // The name may hold no comma or angle bracket and must end in something other than a space,
    // with exactly one space before the address. The host needs at least one dot.
    static const QRegularExpression maintainer(
        QStringLiteral("^[^<>,]*[^<>,\\s] <[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+>$"));
    if (info.maintainer.isEmpty())
        refuse(book, say("the package needs who answers for it: `maintainer = Name <address>`",
                         "تحتاج الحزمة إلى من يتولاها: `maintainer = الاسم <العنوان>`"));
    if (!maintainer.match(info.maintainer).hasMatch())
        refuse(book, say("the maintainer '%1' is not `Name <address>`",
                         "المتولي '%1' ليس على صورة `الاسم <العنوان>`")
                         .arg(info.maintainer));
    const Carried carried = carriedBeside(copied);
    const Licence licence = licenceOf(book, info.licence, carried.copyright);
    // Bytes that cannot be decoded give a null image. It is caught here because iconPng has no
    // check of its own.
    const QImage picture = QImage::fromData(splash);
    if (picture.isNull())
        throw BookError(say("the splash picture does not decode", "تعذر فك صورة الافتتاح"));

    const QDateTime when = madeAt();
    const QString date = when.date().toString(Qt::ISODate);
    // Hyphens are discouraged in ids of this reverse-domain form, so my-book ends the id as
    // book_my_book. A package name has no underscore of its own, so two names cannot give the same
    // id. The name is copied because replace changes the string it is called on.
    const QString id = QStringLiteral(QAVELUND_APP_ID ".book_") + QString(name).replace(u'-', u'_');
    const QString doc = QStringLiteral("usr/share/doc/") + name + QLatin1Char('/');
    // Paths have no leading slash, as gzipTar puts "./" before them and adds the folders. Only the
    // program is executable; the others keep the default mode 0644. A hyphen in the version means
    // a Debian revision, and by Debian's custom the changelog is then called changelog.Debian.gz.
    QList<ArchiveFile> data{
        {"usr/bin/" + name.toLatin1(), program, 0755},
        {"usr/share/applications/" + id.toLatin1() + ".desktop",
         desktopEntry(info, name, id).toUtf8()},
        {(doc + (version.contains(u'-') ? QStringLiteral("changelog.Debian.gz")
                                        : QStringLiteral("changelog.gz")))
             .toLatin1(),
         gzipped(changelog(name, version, info.maintainer, when).toUtf8())},
        {(doc + QStringLiteral("copyright")).toLatin1(),
         copyrightFile(info, name, licence, carried.copyright, QString::number(when.date().year()))
             .toUtf8()}};
    // One icon for each size in the build's comma-separated list, in the folder the icon theme
    // expects: 48 goes under 48x48/apps. The file is named after the id, as the desktop entry's
    // Icon line is.
    for (const QString &size : QStringLiteral(QAVELUND_ICON_SIZES).split(u',')) {
        data.append({"usr/share/icons/hicolor/" + size.toLatin1() + 'x' + size.toLatin1() +
                         "/apps/" + id.toLatin1() + ".png",
                     iconPng(picture, size.toInt())});
    }
    data.append({"usr/share/man/man1/" + name.toLatin1() + ".1.gz",
                 gzipped(manualPage(info, name, version, date).toUtf8())});
    // The epoch is dropped: "1:2.0" gives "2.0". Without a colon indexOf returns -1, so the cut
    // starts at 0 and the version stays whole.
    data.append({"usr/share/metainfo/" + id.toLatin1() + ".metainfo.xml",
                 metainfo(info, name, id, version.mid(version.indexOf(u':') + 1), date).toUtf8()});

    // Worked out only after the last file is appended, since a file added later would be installed
    // without a checksum and left out of the size. Each line is the hash, two spaces and the path
    // without "./".
    QByteArray md5sums;
    qint64 installedKb = 0;
    QSet<QByteArray> folders;
    for (const ArchiveFile &file : data) {
        md5sums += QCryptographicHash::hash(file.bytes, QCryptographicHash::Md5).toHex() + "  " +
                   file.path + '\n';
        // Each file is rounded up to whole kibibytes: 1 byte counts as 1 and 1025 as 2.
        installedKb += (file.bytes.size() + 1023) / 1024;
        // Gathers each folder above the file, "usr" and "usr/bin" for the program; the set keeps
        // those shared by several files from being counted twice.
        for (qsizetype slash = file.path.indexOf('/'); slash > 0;
             slash = file.path.indexOf('/', slash + 1))
            folders.insert(file.path.left(slash));
    }
    // A folder counts as one kibibyte.
    installedKb += folders.size();
    // Written last because it states the installed size. It is not itself among the checksums,
    // which cover the installed files only.
    const QByteArray control =
        controlFile(info, name, version, carried, installedKb).toUtf8();
    const qint64 mtime = when.toSecsSinceEpoch();
    const QByteArray deb = debArchive(gzipTar({{"control", control}, {"md5sums", md5sums}}, mtime),
                                      gzipTar(data, mtime), mtime);
    // Debian's file names leave out the epoch, so version 1:2.0-1 is named with 2.0-1 while the
    // control file keeps it whole.
    return {deb, QStringLiteral("%1_%2_%3.deb")
                     .arg(name, version.mid(version.indexOf(u':') + 1), carried.architecture)};
}
