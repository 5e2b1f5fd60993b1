#pragma once

#include "session/pagerequest.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace session {

// A listing the user asked to be told about: what it searches, under a name the user may
// change, and what the user has seen of it.
struct Watch
{
    QString name;
    // Its text, field, scope and order; the page size plays no part (always the service's).
    Listing listing;
    // The catalogue's last id when the user last opened the listing: records above it are new.
    // NotYetSeen for a watch made without the last id of the page the user saw, which counts
    // from the last id of its first answer.
    static constexpr qint64 NotYetSeen = -1;
    qint64 seenId = NotYetSeen;
    // Records of the listing added after seenId, as last counted.
    qint64 newCount = 0;
    // The catalogue's last id as the last check was told it: what seenId becomes when the
    // user opens the listing.
    qint64 lastId = 0;
    // The tag of the last count's answer, so that the next check asks only whether it changed.
    QByteArray entityTag;
    // Since when the service could not be reached for this watch; invalid while it could.
    QDateTime uncheckedSince;

    friend bool operator==(const Watch &, const Watch &) = default;
};

// The watches, in the order the user made them, at most MaxWatches, each listing once.
class WatchList
{
public:
    // Enough for the few listings a person comes back to, and few enough that checking all
    // of them while nothing changed costs the service well under a second and the network a
    // few tens of kilobytes.
    static constexpr qsizetype MaxWatches = 50;
    static constexpr qsizetype MaxNameLength = 100;

    WatchList() = default;
    // Takes `watches` as they were kept: blank names, repeated listings and those past
    // MaxWatches are dropped, so a file edited by hand cannot break the rules.
    explicit WatchList(const QList<Watch> &watches);

    // Adds `watch` at the end. False when the list is full or already watches that listing.
    bool add(Watch watch);
    void remove(qsizetype index);
    // A blank name leaves the old one.
    void rename(qsizetype index, const QString &name);
    Watch &operator[](qsizetype index) { return m_watches[index]; }
    const QList<Watch> &watches() const { return m_watches; }
    // The watch of `listing`, or -1.
    qsizetype indexOf(const Listing &listing) const;
    // Records new in all watches together.
    qint64 totalNew() const;

private:
    QList<Watch> m_watches;
};

// The list as the watches file holds it (JSON, UTF-8).
QByteArray watchListFile(const WatchList &list);
// The list a watches file holds. A file that is not one (corrupt, cut short, too large, of
// another program) holds none; a watch with a field out of range is left out.
WatchList readWatchListFile(QByteArrayView file);

// The file in `folder` (the settings folder) that keeps the watches between runs.
QString watchListPath(const QString &folder);
// The list kept in `folder`; none when there is no file or it cannot be read.
WatchList loadWatchList(const QString &folder);
// Keeps `list` in `folder`, replacing the file whole so that a crash leaves the old one.
// Empty when written; else the system's reason it could not be.
QString saveWatchList(const QString &folder, const WatchList &list);

} // namespace session
