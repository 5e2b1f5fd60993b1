#pragma once

#include "app/launch/launchplan.h"

#include <QString>
#include <QUrl>

namespace app {

// What the window needs from its deployment. Tests make their own.
struct Settings
{
    // The catalogue service's address, ending with "/" so that the script name can follow.
    QString BaseUrl;
    QUrl AdPageUrl;
    QUrl MessageBoardUrl;
    // The style sheet that skins the window; a missing file leaves the system look.
    QString skinFile;
    // The web engine plugin behind the side panels; without it they stay blank.
    QString webEnginePlugin;
    // The settings file where the window keeps its size, columns and search field between
    // runs; empty for a window that remembers nothing.
    QString stateFile;
};

// The addresses this build was configured with (the QELVO_* CMake cache variables).
launch::AddressTexts builtInAddresses();

// The window's settings for checked addresses; the skin is looked for beside the program, then
// where it is installed, and the web engine plugin where it is installed relative to the
// program.
Settings settingsFor(const launch::AddressTexts &addresses);

} // namespace app
