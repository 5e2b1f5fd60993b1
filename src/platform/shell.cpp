/*
 * Passes the address to QDesktopServices and returns its answer unchanged.
 */
#include "shell.h"

#include <QDesktopServices>

namespace platform {

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace platform
