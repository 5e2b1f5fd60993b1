#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <chrono>
#include <list>
#include <optional>

namespace session {

// What an answer's headers allow a private cache to do with it (RFC 9111, the part a client
// of one service needs).
struct Freshness
{
    // False for "no-store": the answer must not be kept at all.
    bool storable = true;
    // How long the answer may be used without asking the service: max-age less the Age a
    // cache on the way already spent. Zero (no Cache-Control, "no-cache", "max-age=0", a
    // malformed max-age) means ask every time. The service's answers change with imports,
    // so no lifetime is guessed from other headers.
    std::chrono::seconds lifetime{0};

    friend bool operator==(const Freshness &, const Freshness &) = default;
};

// `cacheControl` and `age` are the header values as sent (empty when absent).
Freshness freshnessOf(QByteArrayView cacheControl, QByteArrayView age);

// Catalogue answers kept by request address, in memory only, bounded by bytes and dropped
// least recently used first. It follows the service's validators and freshness and decides
// nothing else: when to use an entry is its owner's business. Times are passed in, so the
// rules are tested without a clock or a network.
class PageCache final
{
public:
    using Clock = std::chrono::steady_clock;

    // 16 MiB holds thousands of ordinary pages (a 20-record page is 2 to 8 KB), far more than
    // a person pages through in one run, at a few per cent of what the web panels take.
    static constexpr qint64 DefaultMaxBytes = 16 * 1024 * 1024;

    struct Entry
    {
        QByteArray body;
        QByteArray entityTag;         // empty: the service sent none, so it cannot be asked
        Clock::time_point freshUntil; // usable without asking the service before this
        QDateTime receivedAt;         // when the service last sent or confirmed it
        // The catalogue's last id as the service last told it with this answer (Qelvo-Last-Id);
        // none from a service that does not tell it.
        std::optional<qint64> lastId;
    };

    // `maxBytes` bounds what the entries take, bodies, tags and addresses counted. An answer
    // larger than a quarter of it is not kept: a huge page (32,767 records run to megabytes)
    // would otherwise push out every other page at once and stand alone in the cache.
    explicit PageCache(qint64 maxBytes = DefaultMaxBytes);

    // The entry for `address`, or null; a hit makes it the most recently used. The pointer is
    // valid until the cache is next changed.
    const Entry *find(const QString &address);
    bool contains(const QString &address) const { return m_index.contains(address); }
    static bool isFresh(const Entry &entry, Clock::time_point now)
    {
        return now < entry.freshUntil;
    }

    // Keeps a complete answer under `address` (replacing any entry) as its headers allow:
    // "no-store" is not kept, and removes what was kept before, as the service no longer
    // wants a copy around. `receivedAt` is the wall-clock time, for telling the user how old
    // a copy is.
    void store(const QString &address, QByteArray body, QByteArrayView entityTag,
               Freshness freshness, Clock::time_point now, const QDateTime &receivedAt,
               std::optional<qint64> lastId = std::nullopt);
    // The service confirmed (304) the entry for `address`: it is fresh again for the 304's
    // own lifetime and carries the 304's tag and last id when it sent them. No entry: nothing
    // happens.
    void confirm(const QString &address, QByteArrayView entityTag, Freshness freshness,
                 Clock::time_point now, const QDateTime &receivedAt,
                 std::optional<qint64> lastId = std::nullopt);
    void remove(const QString &address);

    qint64 maxBytes() const { return m_maxBytes; }
    qint64 maxEntryBytes() const { return m_maxBytes / 4; }
    // What the entries take, as counted against maxBytes().
    qint64 bytes() const { return m_bytes; }
    qsizetype size() const { return m_index.size(); }

private:
    struct Node
    {
        QString address;
        Entry entry;
        qint64 cost = 0;
    };
    using Nodes = std::list<Node>; // most recently used first

    static qint64 costOf(const QString &address, const Entry &entry);
    void erase(Nodes::iterator node);

    qint64 m_maxBytes;
    qint64 m_bytes = 0;
    Nodes m_nodes;
    QHash<QString, Nodes::iterator> m_index;
};

} // namespace session
