#include "app/launch/launchtexts.h"

#include "app/launch/commandline.h"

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
    QString text = CommandLine().parser.helpText();
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return text + u'\n' +
           tr("每个地址依次取自命令行、设置文件 %1（键 base-url、ad-url、board-url）和内置值。")
               .arg(settingsFile) +
           u'\n';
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
