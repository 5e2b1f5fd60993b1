#include "app/mainwindow.h"
#include "app/quitsignals.h"
#include "app/settings.h"
#include "buildsettings.h"

#include "app/launch/launchplan.h"
#include "app/launch/launchtexts.h"
#include "app/launch/settingsfile.h"
#include "app/translations/interfacelanguage.h"
#include "session/browsingsession.h"
#include "session/watches.h"
#include "webpanel/webengine.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>

using namespace Qt::StringLiterals;
using app::launch::LaunchPlan;

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Prints what a plan that does not start the window says; returns the exit status.
int answer(const LaunchPlan &plan, const QString &settingsFile)
{
    using app::launch::LaunchTexts;
    switch (plan.action) {
    case LaunchPlan::Action::ShowHelp:
        std::fputs(LaunchTexts::help(settingsFile).toLocal8Bit().constData(), stdout);
        return 0;
    case LaunchPlan::Action::ShowVersion:
        std::fputs((LaunchTexts::version() + u'\n').toLocal8Bit().constData(), stdout);
        return 0;
    case LaunchPlan::Action::Refuse:
    case LaunchPlan::Action::Run:
        break;
    }
    std::fputs((LaunchTexts::refusal(plan, settingsFile) + u'\n').toLocal8Bit().constData(),
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(u"Qelvo"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(app::build::Version));

    const QString settingsFile = app::launch::settingsFilePath();
    const app::launch::FileAddresses fileAddresses = app::launch::readSettingsFile(settingsFile);
    const app::launch::AddressTexts builtIn = app::builtInAddresses();

    // Help, version and a refused command line are answered before the toolkit starts, so they
    // need no display. A command line with one of the toolkit's own options (-platform, -style,
    // ...) is decided once the toolkit has taken them off.
    const LaunchPlan early =
        app::launch::planLaunch(argumentsOf(argc, argv), fileAddresses, builtIn);
    if (early.action != LaunchPlan::Action::Run && !early.mayHoldToolkitOptions()) {
        const QCoreApplication console(argc, argv);
        const app::InterfaceTranslations translations(QLocale::system().uiLanguages());
        // Planned again now that Qt's own texts (the parser's errors) can be translated.
        return answer(
            app::launch::planLaunch(QCoreApplication::arguments(), fileAddresses, builtIn),
            settingsFile);
    }

    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(u"org.qelvo.Qelvo"_s);
    const app::InterfaceTranslations translations(QLocale::system().uiLanguages());
    const LaunchPlan plan =
        app::launch::planLaunch(QApplication::arguments(), fileAddresses, builtIn);
    if (plan.action != LaunchPlan::Action::Run)
        return answer(plan, settingsFile);

    if (settingsFile.isEmpty())
        std::fputs("qelvo: no home folder (HOME is not set): the window's size, columns and "
                   "searches are not kept\n",
                   stderr);
    const app::Settings settings = app::settingsFor(plan.addresses);
    session::BrowsingSession browsing(catalogue::Endpoint::at(settings.BaseUrl));
    // Kept beside the settings file; counted again every five minutes, which is news soon
    // enough for listings that grow by a few imports a day, at one 304 per watch.
    session::Watches watches(catalogue::Endpoint::at(settings.BaseUrl), browsing.transfer(),
                             QFileInfo(settingsFile).absolutePath(), std::chrono::minutes(5),
                             [] { return QDateTime::currentDateTimeUtc(); });
    app::Main window(settings, browsing);
    window.Load();
    window.watchWith(watches);
    // Once page 1 has come: no check asks while it waits.
    watches.start();
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    // Ended by the desktop (log-out, shutdown, kill) as by Ctrl+Q, keeping what it keeps.
    const app::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &app::QuitSignals::quitRequested, &window, &QWidget::close);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &window, &QWidget::close);
    return QApplication::exec();
}
