// SPDX-License-Identifier: MIT
#include "readerstore.h"

#include "palette.h"
#include "storefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <array>
#include <limits>

namespace {

constexpr char marker[] = "qavelund reader";
// 4 MiB, the limit open() hands to readStoreFile().
constexpr qint64 largestStore = 4 << 20;
constexpr qint64 largestOldPlace = 256; // a place written by the older programs is far shorter

QString configDir() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qavelund");
}

// What save() records of the book's identity. The edition is written for a book with names as
// well, though isStoreOf() then goes by the names alone.
QJsonObject bookSection(const BookIdentity &book) {
    if (book.builtIn)
        return {{"builtIn", true}};
    QJsonObject section{{"edition", book.edition}};
    if (!book.title.isEmpty()) {
        section.insert("title", book.title);
        section.insert("author", book.author);
    }
    return section;
}

// Whether the store was written for `book`: the same names, or for a book known by its
// edition alone, the same edition.
bool isStoreOf(const QJsonObject &root, const BookIdentity &book) {
    // An empty root, as left by bytes that are not JSON, fails here too.
    if (root.value("store") != QLatin1String(marker))
        return false;
    const QJsonObject written = root.value("book").toObject();
    if (book.builtIn)
        return written.value("builtIn") == true;
    // The title must be absent as well: a store written for a titled book also records an edition,
    // and that alone must not make it this book's.
    if (book.title.isEmpty())
        return written.value("title").isUndefined() && written.value("edition") == book.edition;
    // The edition is left out of the comparison, so a new edition under the same names keeps its
    // store.
    return written.value("title") == book.title && written.value("author") == book.author;
}

std::optional<int> number(const QJsonObject &section, const char *key, int least) {
    // The default, one below `least`, stands for a missing key, another type or a fraction, and so
    // falls to the range check. It is computed in 64 bits, since `least` may be near the smallest
    // int.
    const qint64 value = section.value(key).toInteger(qint64(least) - 1);
    if (value < least || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// The value of the line "key=value" of the older place file, as a number of at least `least`.
std::optional<int> oldField(const QByteArray &line, const char *key, int least) {
    // With the '=' in the prefix, a longer key that merely begins with `key` does not match.
    const QByteArray prefix = QByteArray(key) + '=';
    if (!line.startsWith(prefix))
        return std::nullopt;
    bool ok = false;
    const int value = line.mid(prefix.size()).toInt(&ok);
    if (!ok || value < least)
        return std::nullopt;
    return value;
}

// The older place file: a header line and three lines of numbers, nothing else.
std::optional<ReaderPlace> readOldPlace(const QByteArray &bytes) {
    // The closing line break is required, so a file cut short in its last number is not taken for
    // a whole one. It is chopped before the split, which would otherwise give a fifth, empty line.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() != 4 || lines[0] != "qavelund place 1")
        return std::nullopt;
    const std::optional<int> chapter = oldField(lines[1], "chapter", 1);
    const std::optional<int> top = oldField(lines[2], "top", 0);
    const std::optional<int> size = oldField(lines[3], "size", std::numeric_limits<int>::min());
    if (!chapter || !top || !size)
        return std::nullopt;
    // For example, the lines chapter=3, top=120 and size=-1 under the header give {3, 120, -1}.
    return ReaderPlace{*chapter, *top, *size};
}

// The names the store gives a setting's values, in the order of the enumeration.
constexpr std::array faceNames{u"book", u"amiri"};
// These words stand in readers' files: renaming one makes the stored setting unreadable, and it
// falls back to its default.
constexpr std::array spacingNames{u"book", u"comfortable", u"compact"};
constexpr std::array measureNames{u"narrow", u"normal", u"wide"};

// The enumerator whose number is the index of the stored name: "compact" among the spacing names
// is index 2. Another type or an unknown name gives none, and the caller decides what holds
// instead.
template <typename Value, std::size_t n>
std::optional<Value> named(const QJsonValue &value, const std::array<const char16_t *, n> &names) {
    for (std::size_t i = 0; i < n; ++i)
        if (value.isString() && value.toString() == QStringView(names[i]))
            return Value(i);
    return std::nullopt;
}

template <typename Value, std::size_t n>
QString nameOf(Value value, const std::array<const char16_t *, n> &names) {
    // The enumerator's number is used as the index unchecked, so a new enumerator needs its name
    // in the array.
    return QString::fromUtf16(names[std::size_t(value)]);
}

} // namespace

QString ReaderStore::fileOf(const BookIdentity &book) {
    return configDir() + QStringLiteral("/books/") + book.storeName() + QStringLiteral(".json");
}

ReaderStore::ReaderStore(const BookIdentity &book, QJsonObject root)
    : m_book(book), m_root(std::move(root)) {}

// Opens the book's store, with an empty one where nothing usable is found. The older place file is
// looked at only when no store file exists; a store that cannot be read, or that belongs to
// another book, gives an empty root and leaves the older file alone. Nothing of that root reaches
// the disk before save().
ReaderStore ReaderStore::open(const BookIdentity &book) {
    const QString file = fileOf(book);
    if (storeFileAbsent(file)) {
        ReaderStore store(book, {});
        store.takeOverOldPlace();
        return store;
    }
    QJsonObject root;
    if (const std::optional<QByteArray> bytes = readStoreFile(file, largestStore)) {
        // Bytes that do not parse give an empty object, which isStoreOf() then turns down.
        root = QJsonDocument::fromJson(*bytes).object();
        if (!isStoreOf(root, book))
            root = {};
    }
    return ReaderStore(book, root);
}

// Moves the place of the older programs into this store. The older file goes to the first book
// opened without a store, since it is removed afterwards.
void ReaderStore::takeOverOldPlace() {
    const QString old = configDir() + QStringLiteral("/place");
    const std::optional<QByteArray> bytes = readStoreFile(old, largestOldPlace);
    if (!bytes)
        return;
    if (const std::optional<ReaderPlace> kept = readOldPlace(*bytes))
        setPlace(*kept);
    // The old file is removed only once the new store is written, so a failed save leaves the
    // place to be taken over at the next open. A file that does not parse is removed as well,
    // after a save without a place.
    if (save())
        QFile::remove(old);
}

std::optional<ReaderPlace> ReaderStore::place() const {
    const QJsonObject section = m_root.value("place").toObject();
    const std::optional<int> chapter = number(section, "chapter", 1);
    const std::optional<int> top = number(section, "top", 0);
    const std::optional<int> size = number(section, "size", std::numeric_limits<int>::min() + 1);
    // A place is taken whole or not at all: a chapter without its top or size gives none.
    if (!chapter || !top || !size)
        return std::nullopt;
    return ReaderPlace{*chapter, *top, *size};
}

void ReaderStore::setPlace(const ReaderPlace &place) {
    // The section is a copy, so it has to be inserted into the root again. Starting from the
    // stored one, here and in the other setters, keeps keys this program does not know.
    QJsonObject section = m_root.value("place").toObject();
    section.insert("chapter", place.chapter);
    section.insert("top", place.top);
    section.insert("size", place.sizeStep);
    m_root.insert("place", section);
}

std::optional<QRect> ReaderStore::readingWindow() const {
    const QJsonObject section = m_root.value("window").toObject();
    // Coordinates may be negative, as on a screen left of or above the main one, down to -1048576.
    // A width or height below 1 makes the whole rectangle count as not stored.
    const std::optional<int> x = number(section, "x", -(1 << 20));
    const std::optional<int> y = number(section, "y", -(1 << 20));
    const std::optional<int> width = number(section, "width", 1);
    const std::optional<int> height = number(section, "height", 1);
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRect(*x, *y, *width, *height);
}

void ReaderStore::setReadingWindow(const QRect &geometry) {
    QJsonObject section = m_root.value("window").toObject();
    section.insert("x", geometry.x());
    section.insert("y", geometry.y());
    section.insert("width", geometry.width());
    section.insert("height", geometry.height());
    m_root.insert("window", section);
}

QString ReaderStore::theme() const {
    const QJsonValue theme = m_root.value("settings").toObject().value("theme");
    // The name is not checked against the table; palette::theme() gives the first row for one it
    // does not hold.
    return theme.isString() ? theme.toString() : QString::fromUtf16(palette::themes.front().name);
}

void ReaderStore::setTheme(const QString &theme) {
    QJsonObject section = m_root.value("settings").toObject();
    section.insert("theme", theme);
    m_root.insert("settings", section);
}

// The stored settings, each read on its own, so one bad value does not spoil the others.
// `firstTheme` holds only while the store names no theme.
ReadingSettings ReaderStore::readingSettings(const QString &firstTheme) const {
    const QJsonObject section = m_root.value("settings").toObject();
    ReadingSettings settings;
    const QJsonValue theme = section.value("theme");
    settings.theme = theme.isString() ? theme.toString() : firstTheme;
    settings.face = named<ReadingFace>(section.value("face"), faceNames).value_or(settings.face);
    // Unlike the face and the measure, the spacing may stay empty: no stored or known name means
    // none was chosen.
    settings.spacing = named<LineSpacing>(section.value("spacing"), spacingNames);
    settings.measure =
        named<Measure>(section.value("measure"), measureNames).value_or(settings.measure);
    if (const QJsonValue shown = section.value("diacritics"); shown.isBool())
        settings.diacritics = shown.toBool();
    // A missing or non-numeric value reads as 0 and so leaves the default, as does any number but
    // 1 and 2.
    if (const int pages = section.value("pages").toInt(); pages == 1 || pages == 2)
        settings.twoPages = pages == 2;
    return settings;
}

// The find choices share this section, so it is changed key by key and not built anew.
void ReaderStore::setReadingSettings(const ReadingSettings &settings) {
    QJsonObject section = m_root.value("settings").toObject();
    section.insert("theme", settings.theme);
    section.insert("face", nameOf(settings.face, faceNames));
    // An unset spacing takes its key away, so that readingSettings() reads it back as unset and
    // not as the earlier choice.
    if (settings.spacing)
        section.insert("spacing", nameOf(*settings.spacing, spacingNames));
    else
        section.remove("spacing");
    section.insert("measure", nameOf(settings.measure, measureNames));
    section.insert("diacritics", settings.diacritics);
    section.insert("pages", settings.twoPages ? 2 : 1);
    m_root.insert("settings", section);
}

FindChoices ReaderStore::findChoices() const {
    const QJsonObject settings = m_root.value("settings").toObject();
    // A choice not stored, or not a boolean, reads as false.
    return {settings.value("wholeWords").toBool(), settings.value("allForms").toBool()};
}

void ReaderStore::setFindChoices(const FindChoices &choices) {
    QJsonObject section = m_root.value("settings").toObject();
    section.insert("wholeWords", choices.wholeWords);
    section.insert("allForms", choices.allForms);
    m_root.insert("settings", section);
}

QList<Mark> ReaderStore::marks() const {
    QList<Mark> marks;
    // Entries that do not read as marks are passed over here, but setMarks() carries them on.
    for (const QJsonValue &stored : m_root.value("marks").toObject().value("list").toArray())
        if (const std::optional<Mark> mark = Mark::fromJson(stored.toObject()))
            marks.append(*mark);
    return marks;
}

void ReaderStore::setMarks(const QList<Mark> &marks) {
    QJsonObject section = m_root.value("marks").toObject();
    // What a newer program stored and this one cannot read stays, after the marks it knows.
    QJsonArray list;
    for (const Mark &mark : marks)
        list.append(mark.toJson());
    // The section still holds the old list here. Its readable entries are dropped, as `marks`
    // replaces them: with A, X, B stored, X unreadable, setting B alone gives B, X. Without the
    // test, deleted marks would return.
    for (const QJsonValue &stored : section.value("list").toArray())
        if (!Mark::fromJson(stored.toObject()))
            list.append(stored);
    section.insert("list", list);
    m_root.insert("marks", section);
}

int ReaderStore::lastMarkColour() const {
    const std::optional<int> colour =
        number(m_root.value("marks").toObject(), "lastColour", 0);
    // With four colours, a stored 3 is kept and a 4 becomes 0.
    return colour && *colour < markColours ? *colour : 0;
}

void ReaderStore::setLastMarkColour(int colour) {
    QJsonObject section = m_root.value("marks").toObject();
    section.insert("lastColour", colour);
    m_root.insert("marks", section);
}

// Writes the whole root to the book's file and returns what writeStoreFile() reports. The setters
// change memory only, so their changes last only once this has run.
bool ReaderStore::save() {
    m_root.insert("store", QLatin1String(marker));
    QJsonObject book = m_root.value("book").toObject();
    const QJsonObject identity = bookSection(m_book);
    // Merged key by key, so other keys of the stored section stay while the edition becomes the
    // current one.
    for (auto it = identity.begin(); it != identity.end(); ++it)
        book.insert(it.key(), it.value());
    m_root.insert("book", book);
    // A store without a theme gets the first row's name, so after a first save readingSettings()
    // no longer turns to its `firstTheme`. A caller that wants another starting theme has to set
    // it before saving.
    if (!m_root.value("settings").toObject().contains("theme"))
        setTheme(theme());
    return writeStoreFile(fileOf(m_book), QJsonDocument(m_root).toJson());
}
