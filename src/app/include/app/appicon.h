#pragma once

#include <QIcon>

namespace app {

// The client's icon with every size drawn for the desktop's icon theme.
QIcon appIcon();

} // namespace app
