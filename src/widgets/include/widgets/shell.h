#pragma once

#include <QString>

namespace widgets {

// Hands an address to the desktop, which opens it with the program registered for its scheme.
// The address travels in full Unicode and exactly as written: QUrl would lower-case or reject
// the case-sensitive payload some download schemes keep where a host name goes
// ("thunder://QUFo...", "ed2k://|file|..."), so such addresses go to the desktop's opener as
// one program argument instead. Returns whether the desktop accepted it. The caller decides
// whether the address may be opened at all.
bool openWithDesktop(const QString &address);

} // namespace widgets
