// SPDX-License-Identifier: MIT
#include "marks.h"

#include <QJsonValue>
#include <QUuid>
#include <limits>

namespace {

// The keys this program writes; any other key of a stored mark is kept as it was.
constexpr const char *ownKeys[] = {"id",     "kind",   "chapter", "position", "length",
                                   "exact",  "prefix", "suffix",  "colour",   "note",
                                   "made",   "orphaned"};

QLatin1String kindName(Mark::Kind kind) {
    return kind == Mark::Bookmark ? QLatin1String("bookmark") : QLatin1String("highlight");
}

// The number under `key` if it is whole and within least … most; a missing value or one of another
// type gives none, and nothing is rounded or clamped.
std::optional<int> number(const QJsonObject &object, const char *key, int least, int most) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() gives the default for a fraction, so 2.5 with a least of 0 becomes -1 and fails
    // the range check. 64 bits keep least - 1 from overflowing.
    const qint64 n = value.toInteger(qint64(least) - 1);
    if (n < least || n > most)
        return std::nullopt;
    return int(n);
}

} // namespace

QJsonObject Mark::toJson() const {
    // Starting from the kept keys lets this program's own values win over them.
    QJsonObject object = kept;
    object.insert("id", id);
    object.insert("kind", kindName(kind));
    object.insert("chapter", chapter);
    object.insert("position", position);
    object.insert("length", length);
    object.insert("exact", exact);
    object.insert("prefix", prefix);
    object.insert("suffix", suffix);
    object.insert("colour", colour);
    if (!note.isEmpty())
        object.insert("note", note);
    else
        object.remove("note");
    object.insert("made", made.toUTC().toString(Qt::ISODateWithMs));
    if (orphaned)
        object.insert("orphaned", true);
    else
        object.remove("orphaned");
    return object;
}

std::optional<Mark> Mark::fromJson(const QJsonObject &object) {
    constexpr int most = std::numeric_limits<int>::max();
    Mark mark;
    mark.id = object.value("id").toString();
    const QJsonValue kind = object.value("kind");
    if (kind == kindName(Bookmark))
        mark.kind = Bookmark;
    else if (kind == kindName(Highlight))
        mark.kind = Highlight;
    else
        return std::nullopt;
    const std::optional<int> chapter = number(object, "chapter", 1, most);
    const std::optional<int> position = number(object, "position", 0, most);
    const std::optional<int> length = number(object, "length", 0, most);
    mark.exact = object.value("exact").toString();
    // A length of 0 passes, an empty quote does not.
    if (mark.id.isEmpty() || !chapter || !position || !length || mark.exact.isEmpty())
        return std::nullopt;
    mark.chapter = *chapter;
    mark.position = *position;
    mark.length = *length;
    mark.prefix = object.value("prefix").toString();
    mark.suffix = object.value("suffix").toString();
    // A bad colour costs only the colour, not the mark: 4 or a missing value becomes 0.
    mark.colour = number(object, "colour", 0, markColours - 1).value_or(0);
    mark.note = object.value("note").toString();
    // A date that does not parse leaves `made` invalid; the mark is still taken.
    mark.made = QDateTime::fromString(object.value("made").toString(), Qt::ISODateWithMs);
    mark.orphaned = object.value("orphaned").toBool();
    mark.kept = object;
    // Only foreign keys stay in `kept`. A key added to toJson() belongs in ownKeys too, else its
    // stored value lingers here beside the field.
    for (const char *key : ownKeys)
        mark.kept.remove(QLatin1String(key));
    return mark;
}

QString newMarkId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
