#pragma once

#include "session/watchlist.h"

#include "catalogue/requests.h"
#include "net/transfer.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace session {

// The address that asks how many records `watch`'s listing gained after its seenId: page 0,
// which lies outside every result, so the answer is the trailer alone, a few bytes.
QString watchCountAddress(const catalogue::Endpoint &endpoint, const Watch &watch);

// The catalogue's last id an answer tells (Qelvo-Last-Id), when it tells one that can be read.
std::optional<qint64> lastIdOf(const net::Transfer::Result &answer);

// What one check's answer makes of `watch`. A new count (with its tag) on a page answer; the
// count confirmed on a 304; on any failure, or an answer from a service that does not count
// new records (no Qelvo-Last-Id), the count stays and uncheckedSince says since when (`now` on
// the first failure). A watch not yet seen takes the answer's last id as seen; so does one
// whose seen id is above it, since the catalogue was then written anew and nothing of it is
// new to the user yet. Returns whether anything of the watch changed.
bool applyWatchCheck(Watch &watch, const net::Transfer::Result &result, const QDateTime &now);

// The user opened `watch`'s listing: what was new is seen, up to the last id the checks were
// told (records added since are counted by the next check). A watch not yet seen waits for
// its first answer.
void markWatchSeen(Watch &watch);

} // namespace session
