/*
 * Registers with Qt's parser the options that planLaunch reads back by handing these same option
 * objects to isSet() and values(). Building the struct parses nothing. The address options take
 * their names from keyName, so a change there also renames them on the command line.
 */
#include "app/launch/commandline.h"

#include "app/launch/launchplan.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace app::launch {

namespace {

QCommandLineOption addressOption(AddressKey key, const QString &description)
{
    return QCommandLineOption(keyName(key), description,
                              QCoreApplication::translate("CommandLine", "地址"));
}

} // namespace

// The parser has to be the first member: help and version are initialised from calls on it, and
// members are built in the order they are declared.
CommandLine::CommandLine()
    : help(parser.addHelpOption())
    , version(parser.addVersionOption())
    , baseUrl(addressOption(AddressKey::Base,
                            QCoreApplication::translate(
                                "CommandLine", "目录服务的基础地址（http 或 https，以“/”结尾）。")))
    , adUrl(addressOption(AddressKey::AdPage,
                          QCoreApplication::translate("CommandLine", "广告页面的地址。")))
    , boardUrl(addressOption(AddressKey::MessageBoard,
                             QCoreApplication::translate("CommandLine", "留言板页面的地址。")))
{
    // Qt's own options are single-dash words (-platform, -style); read them as such, not as
    // runs of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "浏览可下载资源的目录。"));
    parser.addOptions({baseUrl, adUrl, boardUrl});
}

} // namespace app::launch
