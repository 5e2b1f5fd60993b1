/*
 * Holds page answers within a byte budget and works out how long each stays fresh. The list of
 * nodes runs from the most to the least recently used, the index leads from an address to its
 * node, and m_bytes is the sum of the nodes' costs; the three must change together. Moving a node
 * by splice keeps its iterator valid, so the index needs no update. find() returns stale entries
 * too, as their tags serve for asking again.
 */
#include "session/pagecache.h"

#include <algorithm>
#include <optional>

namespace session {

namespace {

// RFC 9111 caps delta-seconds here; it also keeps now + lifetime inside the clock's range.
constexpr qint64 MaxDeltaSeconds = 2'147'483'648;

// A delta-seconds value: digits only. Anything else is not a number of seconds.
std::optional<qint64> deltaSeconds(QByteArrayView given)
{
    // A value in quotes is taken as well: "60" with its quotes gives 60. A sign, a decimal point
    // or an empty value gives nullopt.
    QByteArrayView text = given.trimmed();
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.sliced(1, text.size() - 2);
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        // The cap is applied at every digit, so the next multiplication by ten cannot overflow
        // however long the number is.
        value = std::min(MaxDeltaSeconds, value * 10 + (digit - '0'));
    }
    return value;
}

} // namespace

// The lifetime is max-age less the time already spent on the way: max-age=60 with an Age of 20
// leaves 40 seconds. Without a usable max-age, or with no-cache, the lifetime keeps its default,
// and only the storable flag may have changed.
Freshness freshnessOf(QByteArrayView cacheControl, QByteArrayView age)
{
    Freshness freshness;
    std::optional<qint64> maxAge;
    bool revalidate = false;
    bool malformed = false;
    for (const QByteArray &directive : cacheControl.toByteArray().split(',')) {
        const qsizetype equals = directive.indexOf('=');
        const QByteArray name =
            directive.first(equals < 0 ? directive.size() : equals).trimmed().toLower();
        if (name == "no-store") {
            freshness.storable = false;
        } else if (name == "no-cache") {
            revalidate = true;
        } else if (name == "max-age") {
            // A max-age without a value counts as malformed. The same number given twice does no
            // harm.
            const std::optional<qint64> seconds =
                equals < 0 ? std::nullopt : deltaSeconds(directive.sliced(equals + 1));
            // Two different max-ages, or one that is not a number, leave the answer stale.
            if (!seconds || (maxAge && *maxAge != *seconds))
                malformed = true;
            maxAge = seconds;
        }
    }
    if (!maxAge || revalidate || malformed)
        return freshness;
    // An Age that cannot be read counts as the largest one, which brings the lifetime down to 0.
    const qint64 spent = age.isEmpty() ? 0 : deltaSeconds(age).value_or(MaxDeltaSeconds);
    freshness.lifetime = std::chrono::seconds(std::max<qint64>(0, *maxAge - spent));
    return freshness;
}

PageCache::PageCache(qint64 maxBytes)
    : m_maxBytes(maxBytes)
{
}

// Moves the entry to the front, so that it is the last to be evicted. The pointer holds only until
// the entry is removed or replaced, so use it before the cache changes.
const PageCache::Entry *PageCache::find(const QString &address)
{
    const auto found = m_index.constFind(address);
    if (found == m_index.cend())
        return nullptr;
    m_nodes.splice(m_nodes.begin(), m_nodes, *found);
    return &m_nodes.front().entry;
}

void PageCache::store(const QString &address, QByteArray body, QByteArrayView entityTag,
                      Freshness freshness, Clock::time_point now, const QDateTime &receivedAt,
                      std::optional<qint64> lastId)
{
    // The old copy goes first, even when the new answer turns out not to be storable or too large,
    // so an outdated page is not left behind.
    remove(address);
    if (!freshness.storable)
        return;
    Node node{
        address,
        {std::move(body), entityTag.toByteArray(), now + freshness.lifetime, receivedAt, lastId},
        0};
    node.cost = costOf(node.address, node.entry);
    // Tested before the eviction, so an answer that will not be kept pushes nothing out.
    if (node.cost > maxEntryBytes())
        return;
    // With a budget of 100, 90 held and a cost of 30, nodes leave from the back until at most 70
    // are held.
    while (!m_nodes.empty() && m_bytes + node.cost > m_maxBytes)
        erase(std::prev(m_nodes.end()));
    m_bytes += node.cost;
    m_nodes.push_front(std::move(node));
    m_index.insert(address, m_nodes.begin());
}

// Renews the tag and times of a copy whose body still stands. Nothing happens when the entry was
// evicted while the request ran.
void PageCache::confirm(const QString &address, QByteArrayView entityTag, Freshness freshness,
                        Clock::time_point now, const QDateTime &receivedAt,
                        std::optional<qint64> lastId)
{
    const auto found = m_index.constFind(address);
    if (found == m_index.cend())
        return;
    if (!freshness.storable) {
        remove(address);
        return;
    }
    Node &node = **found;
    if (!entityTag.isEmpty() && entityTag != node.entry.entityTag) {
        // The cost depends on the tag's size, so the old cost leaves the total before the new one
        // enters it.
        m_bytes -= node.cost;
        node.entry.entityTag = entityTag.toByteArray();
        node.cost = costOf(node.address, node.entry);
        m_bytes += node.cost;
    }
    node.entry.freshUntil = now + freshness.lifetime;
    node.entry.receivedAt = receivedAt;
    // An answer that tells no last id leaves the known one in place.
    if (lastId)
        node.entry.lastId = lastId;
    m_nodes.splice(m_nodes.begin(), m_nodes, *found);
}

void PageCache::remove(const QString &address)
{
    const auto found = m_index.constFind(address);
    if (found != m_index.cend())
        erase(*found);
}

qint64 PageCache::costOf(const QString &address, const Entry &entry)
{
    // What the heap holds for the entry: the body and tag bytes, the address twice (the list
    // and the index each hold a reference, one copy), and the node's own bookkeeping.
    constexpr qint64 bookkeeping = sizeof(Node) + 64;
    return entry.body.capacity() + entry.entityTag.capacity() +
           address.capacity() * qint64(sizeof(QChar)) + bookkeeping;
}

void PageCache::erase(Nodes::iterator node)
{
    // The node is erased last, because its cost and address are read from it first.
    m_bytes -= node->cost;
    m_index.remove(node->address);
    m_nodes.erase(node);
}

} // namespace session
