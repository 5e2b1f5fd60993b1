#pragma once

#include "session/loadstatus.h"

#include <QString>

namespace app {

// The status line's words for `status`, as whole sentences in the interface language.
QString statusText(const session::LoadStatus &status);

} // namespace app
