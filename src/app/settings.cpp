/*
 * Settings come in two steps: builtInAddresses() gives the build's addresses as text, and
 * settingsFor() combines those, or others passed in, with paths found at run time.
 */
#include "app/settings.h"

#include "buildsettings.h"

#include "app/launch/settingsfile.h"
#include "app/launch/skinlocation.h"

#include <QCoreApplication>

namespace app {

launch::AddressTexts builtInAddresses()
{
    return {.base = QString::fromUtf8(build::BaseUrl),
            .adPage = QString::fromUtf8(build::AdPageUrl),
            .messageBoard = QString::fromUtf8(build::MessageBoardUrl)};
}

Settings settingsFor(const launch::AddressTexts &addresses)
{
    // The QCoreApplication object must exist by now, as applicationDirPath() depends on it. The
    // base address stays text; the other two are parsed into QUrl.
    return {
        .BaseUrl = addresses.base,
        .AdPageUrl = QUrl(addresses.adPage),
        .MessageBoardUrl = QUrl(addresses.messageBoard),
        .skinFile = launch::locateSkinFile(QCoreApplication::applicationDirPath()),
        .webEnginePlugin = QCoreApplication::applicationDirPath() + u'/' +
                           QString::fromUtf8(build::WebEnginePlugin),
        .stateFile = launch::settingsFilePath(),
    };
}

} // namespace app
