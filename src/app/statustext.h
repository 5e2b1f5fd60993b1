#pragma once

#include "session/loadstatus.h"

#include <QString>

namespace app {

// The status line's words for `status`, as whole sentences in the interface language.
QString statusText(const session::LoadStatus &status);

// Where the page on screen lies in its listing: its number, and the page count when the service
// sent one (`pageCount` > 0).
QString pagePositionText(qint32 page, qint32 pageCount);

} // namespace app
