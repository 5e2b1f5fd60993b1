#include "mainwindow.h"
#include "settings.h"

#include "platform/web/webengine.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    platform::prepareWebEngine();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qelvo"));
    QApplication::setApplicationVersion(QStringLiteral("3.0"));

    app::Main window(app::buildSettings());
    window.Load();
    if (const QScreen *screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
