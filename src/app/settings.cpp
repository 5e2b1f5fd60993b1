#include "settings.h"

#include "buildsettings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace app {

Settings buildSettings()
{
    return {
        .BaseUrl = QString::fromUtf8(build::BaseUrl),
        .AdPageUrl = QUrl(QString::fromUtf8(build::AdPageUrl)),
        .MessageBoardUrl = QUrl(QString::fromUtf8(build::MessageBoardUrl)),
        .skinFile = QCoreApplication::applicationDirPath() + u"/dada/skin.she"_s,
    };
}

} // namespace app
