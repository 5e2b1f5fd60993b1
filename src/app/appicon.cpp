/*
 * Builds one icon from a PNG per size, 16 to 256 pixels square.
 */
#include "app/appicon.h"

using namespace Qt::StringLiterals;

namespace app {

QIcon appIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(u":/qelvo/icons/%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

} // namespace app
