/*
 * Builds the address that asks how many records a watch has gained, and applies the answer to that
 * watch. The seen id is the baseline for the count, and the entity tag belongs to that baseline,
 * so moving the one clears the other.
 */
#include "session/watchcheck.h"

#include "catalogue/resultpage.h"

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace session {

QString watchCountAddress(const catalogue::Endpoint &endpoint, const Watch &watch)
{
    const PageRequest outsideEveryResult{watch.listing, 0, PageUse::NextPage};
    // Not yet seen: past every id, which counts nothing and asks only for the last id.
    const qint64 since =
        watch.seenId == Watch::NotYetSeen ? std::numeric_limits<qint64>::max() : watch.seenId;
    return requestAddress(endpoint, outsideEveryResult) + u"&since="_s + QString::number(since);
}

namespace {

// Empty text, "12a" and "-1" all give nothing; "0" is a valid count.
std::optional<qint64> nonNegative(QByteArrayView text)
{
    bool read = false;
    const qint64 value = text.toLongLong(&read);
    return read && value >= 0 ? std::optional(value) : std::nullopt;
}

} // namespace

std::optional<qint64> lastIdOf(const net::Transfer::Result &answer)
{
    return nonNegative(answer.header("Qelvo-Last-Id"));
}

bool applyWatchCheck(Watch &watch, const net::Transfer::Result &result, const QDateTime &now)
{
    const Watch before = watch;
    const bool counted = result.outcome == net::Transfer::Outcome::Ok;
    const std::optional<qint64> lastId = lastIdOf(result);
    std::optional<qint64> count;
    if (counted && lastId) {
        if (const auto page = catalogue::readResultPage(result.body))
            count = nonNegative(page->trailer.total.toLatin1());
    }
    // A NotModified answer needs no count, but still has to name the last id.
    const bool checked = lastId && (count || result.outcome == net::Transfer::Outcome::NotModified);
    if (!checked) {
        // Keeps the first failure: failing at 10:00 and again at 10:05 leaves 10:00.
        if (!watch.uncheckedSince.isValid())
            watch.uncheckedSince = now;
        return watch != before;
    }
    watch.uncheckedSince = {};
    watch.lastId = *lastId;
    // With 500 seen and a last id of 480, counting restarts from 480 with nothing new.
    if (watch.seenId == Watch::NotYetSeen || *lastId < watch.seenId) {
        watch.seenId = *lastId;
        watch.newCount = 0;
        watch.entityTag.clear();
    } else if (count) {
        // Replaces the old count, since each answer counts everything after the seen id.
        watch.newCount = *count;
        watch.entityTag = result.header("ETag");
    }
    return watch != before;
}

void markWatchSeen(Watch &watch)
{
    if (watch.seenId == Watch::NotYetSeen)
        return;
    watch.seenId = std::max(watch.seenId, watch.lastId);
    watch.newCount = 0;
    // The tag was of the count after the old id.
    watch.entityTag.clear();
}

} // namespace session
