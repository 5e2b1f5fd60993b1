#pragma once

#include <QUrl>

namespace platform {

// Hands an address to the desktop, which opens it with the program registered for its scheme.
// The address travels in full Unicode. Returns whether the desktop accepted it.
bool openWithDesktop(const QUrl &url);

} // namespace platform
