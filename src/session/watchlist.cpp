/*
 * Keeps a bounded list of named watches, no two on the same listing, and stores it as a JSON file
 * in a given folder. Every watch enters through add(), those read from disk included, so the
 * limits on names, number and duplicates hold for a file edited by hand too. Reading is lenient: a
 * file that is missing, too large or not JSON gives an empty list, and a bad entry is left out
 * alone. Saving returns the reason for a failure, or an empty string.
 */
#include "session/watchlist.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace session {

namespace {

// Far more than MaxWatches watches of the longest texts take; a larger file is not ours.
constexpr qint64 maxFileBytes = 256 * 1024;
// The last value of each enumeration, as fromJson() checks it. A value added after these would be
// written but refused on reading until the constant moves too.
constexpr int lastField = static_cast<int>(catalogue::SearchField::All);
constexpr int lastOrder = static_cast<int>(catalogue::ListingOrder::CategoryDescending);

// A name as kept: without outer spaces, and at most MaxNameLength long, never cut within a
// character written as a surrogate pair (the rarer CJK characters are).
QString boundedName(const QString &name)
{
    // Trimming comes first, so outer spaces do not use up the length. If the cut falls between the
    // halves of a pair, the lone first half goes too and the name ends one unit shorter.
    QString bounded = name.trimmed();
    if (bounded.size() > WatchList::MaxNameLength) {
        bounded.truncate(WatchList::MaxNameLength);
        if (bounded.back().isHighSurrogate())
            bounded.chop(1);
    }
    return bounded;
}

QJsonObject toJson(const Watch &watch)
{
    QJsonObject object{
        {u"name"_s, watch.name},
        {u"search"_s, watch.listing.kind == Listing::Kind::Search},
        {u"text"_s, watch.listing.text},
        {u"field"_s, static_cast<int>(watch.listing.field)},
        {u"scope"_s, watch.listing.scope},
        {u"order"_s, static_cast<int>(watch.listing.order)},
        // As text: JSON numbers are doubles, which an id need not fit.
        {u"seenId"_s, QString::number(watch.seenId)},
        {u"newCount"_s, QString::number(watch.newCount)},
        {u"lastId"_s, QString::number(watch.lastId)},
        {u"tag"_s, QString::fromLatin1(watch.entityTag)},
    };
    // Left out when the last check succeeded; fromJson() then parses an empty string, which gives
    // an invalid date again.
    if (watch.uncheckedSince.isValid())
        object.insert(u"uncheckedSince"_s, watch.uncheckedSince.toString(Qt::ISODateWithMs));
    return object;
}

std::optional<Watch> fromJson(const QJsonObject &object)
{
    Watch watch;
    // Bounded as every name is when the list takes it.
    watch.name = object.value(u"name"_s).toString();
    Listing &listing = watch.listing;
    listing.kind =
        object.value(u"search"_s).toBool() ? Listing::Kind::Search : Listing::Kind::Catalogue;
    listing.text = object.value(u"text"_s).toString();
    // The default of -1 makes a missing or non-numeric value fail the range check below, instead
    // of passing as the enumeration's first value.
    const int field = object.value(u"field"_s).toInt(-1);
    const int order = object.value(u"order"_s).toInt(-1);
    if (field < 0 || field > lastField || order < 0 || order > lastOrder)
        return std::nullopt;
    listing.field = static_cast<catalogue::SearchField>(field);
    listing.scope = object.value(u"scope"_s).toString();
    listing.order = static_cast<catalogue::ListingOrder>(order);
    bool seenRead = false;
    bool countRead = false;
    bool lastRead = false;
    // Only text is accepted: an id stored as a JSON number turns into an empty string here, fails
    // to parse and costs the entry.
    watch.seenId = object.value(u"seenId"_s).toString().toLongLong(&seenRead);
    watch.newCount = object.value(u"newCount"_s).toString().toLongLong(&countRead);
    watch.lastId = object.value(u"lastId"_s).toString().toLongLong(&lastRead);
    // The seen id may be as low as NotYetSeen, which stands for no id; the count and the last id
    // start at 0.
    if (!seenRead || !countRead || !lastRead || watch.seenId < Watch::NotYetSeen ||
        watch.newCount < 0 || watch.lastId < 0)
        return std::nullopt;
    watch.entityTag = object.value(u"tag"_s).toString().toLatin1();
    watch.uncheckedSince =
        QDateTime::fromString(object.value(u"uncheckedSince"_s).toString(), Qt::ISODateWithMs);
    return watch;
}

} // namespace

WatchList::WatchList(const QList<Watch> &watches)
{
    // What add() refuses is skipped silently, so of two watches on one listing the first stays.
    for (const Watch &watch : watches)
        add(watch);
}

bool WatchList::add(Watch watch)
{
    // Both are normalised before the checks, so a name of only spaces is refused. The page size is
    // no part of what is watched: the same search at 20 or 50 a page is one watch.
    watch.name = boundedName(watch.name);
    watch.listing.pageSize = 0;
    if (watch.name.isEmpty() || m_watches.size() >= MaxWatches || indexOf(watch.listing) >= 0)
        return false;
    m_watches.append(std::move(watch));
    return true;
}

void WatchList::remove(qsizetype index)
{
    if (index >= 0 && index < m_watches.size())
        m_watches.removeAt(index);
}

void WatchList::rename(qsizetype index, const QString &name)
{
    const QString bounded = boundedName(name);
    // A name that is empty after trimming leaves the old one standing.
    if (index >= 0 && index < m_watches.size() && !bounded.isEmpty())
        m_watches[index].name = bounded;
}

qsizetype WatchList::indexOf(const Listing &listing) const
{
    // Stored listings have page size 0, so the one looked for must have it too or it would never
    // match.
    Listing unsized = listing;
    unsized.pageSize = 0;
    const auto found =
        std::find_if(m_watches.begin(), m_watches.end(),
                     [&unsized](const Watch &watch) { return watch.listing == unsized; });
    return found == m_watches.end() ? -1 : found - m_watches.begin();
}

qint64 WatchList::totalNew() const
{
    qint64 total = 0;
    for (const Watch &watch : m_watches)
        total += watch.newCount;
    return total;
}

QByteArray watchListFile(const WatchList &list)
{
    QJsonArray watches;
    for (const Watch &watch : list.watches())
        watches.append(toJson(watch));
    return QJsonDocument(QJsonObject{{u"watches"_s, watches}}).toJson();
}

WatchList readWatchListFile(QByteArrayView file)
{
    if (file.size() > maxFileBytes)
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    QList<Watch> watches;
    // A missing or mistyped list reads as an empty array. An element that is no object becomes an
    // empty one, which fromJson() refuses for its missing field.
    for (const QJsonValue &value : document.object().value(u"watches"_s).toArray()) {
        if (std::optional<Watch> watch = fromJson(value.toObject()))
            watches.append(std::move(*watch));
    }
    return WatchList(watches);
}

QString watchListPath(const QString &folder)
{
    return QDir(folder).filePath(u"watches.json"_s);
}

WatchList loadWatchList(const QString &folder)
{
    QFile file(watchListPath(folder));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte beyond the limit is enough for the size check to notice a larger file, without
    // reading all of it into memory.
    return readWatchListFile(file.read(maxFileBytes + 1));
}

QString saveWatchList(const QString &folder, const WatchList &list)
{
    // QSaveFile writes to a temporary file and replaces the old list only on commit, so a failure
    // midway leaves the earlier file whole.
    QSaveFile file(watchListPath(folder));
    // mkpath keeps the system's reason to itself: opening the file then gives it.
    QDir().mkpath(folder);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The result need not be looked at here: QSaveFile remembers a failed write, and commit() then
    // returns false.
    file.write(watchListFile(list));
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace session
