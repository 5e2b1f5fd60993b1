#pragma once

#include <QString>
#include <QUrl>

namespace app {

// What a deployment fixes at build time. Tests make their own.
struct Settings
{
    // The catalogue service's address, ending with "/" so that the script name can follow.
    QString BaseUrl;
    QUrl AdPageUrl;
    QUrl MessageBoardUrl;
    // The style sheet that skins the window; a missing file leaves the system look.
    QString skinFile;
};

// The settings this build was configured with; the skin file is looked for beside the program.
Settings buildSettings();

} // namespace app
