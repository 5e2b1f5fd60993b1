#include "app/launch/launchtexts.h"

#include "app/launch/commandline.h"
#include "app/launch/helptext.h"

using namespace Qt::StringLiterals;

namespace app::launch {

namespace {

// A value from the command line or a file may hold line breaks or other controls; the message
// stays one line.
QString printable(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

QString LaunchTexts::help(const QString &settingsFile)
{
    const CommandLine commandLine;
    // Qt's parser lays its help out by characters, not by the columns they take, and leaves
    // the text after it unwrapped; its own words are kept, with their translations.
    const auto qtText = [](const char *text) {
        return QCoreApplication::translate("QCommandLineParser", text);
    };
    const auto row = [](const QCommandLineOption &option) {
        QStringList names;
        for (const QString &name : option.names())
            names += (name.size() == 1 ? u"-"_s : u"--"_s) + name;
        QString written = names.join(u", "_s);
        if (!option.valueName().isEmpty())
            written += u" <"_s + option.valueName() + u'>';
        return HelpOption{written, option.description()};
    };
    HelpPage page;
    page.usage =
        qtText("Usage: %1")
            .arg(QCoreApplication::arguments().value(0, u"qelvo"_s) + u' ' + qtText("[options]"));
    page.description = commandLine.parser.applicationDescription();
    page.optionsHeading = qtText("Options:");
    page.options = {row(commandLine.help),
                    // Qt's parser adds it beside --help; it shows the same options here.
                    {u"--help-all"_s, qtText("Displays help including Qt specific options.")},
                    row(commandLine.version),
                    row(commandLine.baseUrl),
                    row(commandLine.adUrl),
                    row(commandLine.boardUrl)};
    page.closing =
        tr("每个地址依次取自命令行、设置文件 %1（键 base-url、ad-url、board-url）和内置值。")
            .arg(settingsFile);
    return formatHelp(page, helpWidth);
}

QString LaunchTexts::version()
{
    return u"qelvo "_s + QCoreApplication::applicationVersion();
}

QString LaunchTexts::refusal(const LaunchPlan &plan, const QString &settingsFile)
{
    const QString key = keyName(plan.key);
    QString where;
    switch (plan.origin) {
    case Origin::CommandLine:
        where = u"--"_s + key;
        break;
    case Origin::SettingsFile:
        //: %1 is a settings key such as base-url, %2 the settings file's path.
        where = tr("%2 中的 %1").arg(key, settingsFile);
        break;
    case Origin::BuiltIn:
        //: %1 is a settings key such as base-url.
        where = tr("内置的 %1").arg(key);
        break;
    }

    QString message;
    switch (plan.refusal) {
    case LaunchPlan::Refusal::BadCommandLine:
        message = plan.commandLineError.isEmpty()
                      ? tr("多余的参数“%1”（用 --help 查看用法）").arg(printable(plan.value))
                      //: %1 is the command-line parser's own description of the fault.
                      : tr("%1（用 --help 查看用法）").arg(printable(plan.commandLineError));
        break;
    case LaunchPlan::Refusal::UnreadableSettingsFile:
        message = tr("无法读取设置文件 %1").arg(settingsFile);
        break;
    case LaunchPlan::Refusal::NotHttpAddress:
        message = tr("%1 的值“%2”不是完整的 http 或 https 地址").arg(where, printable(plan.value));
        break;
    case LaunchPlan::Refusal::BaseWithoutSlash:
        message =
            tr("%1 的值“%2”必须以“/”结尾，且不带查询或片段").arg(where, printable(plan.value));
        break;
    case LaunchPlan::Refusal::None:
        break;
    }
    return u"qelvo: "_s + message;
}

} // namespace app::launch
