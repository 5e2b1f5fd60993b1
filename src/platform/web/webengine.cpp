#include "platform/web/webengine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLWidget>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
constexpr char SandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char AccessibilityVariable[] = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
constexpr char ChromiumFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
// Chromium's default gives every top-level page a renderer of its own; the panels' pages come
// from one site, so one renderer serves both. Pages of other sites still get their own.
constexpr char ProcessPerSite[] = "--process-per-site";
} // namespace

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    // The pages' headings and links reach screen readers only with the engine's own
    // accessibility on, which it leaves off on Linux; a user's own setting stands.
    if (!qEnvironmentVariableIsSet(AccessibilityVariable))
        qputenv(AccessibilityVariable, "1");
    const QByteArray flags = qgetenv(ChromiumFlagsVariable);
    if (!flags.split(' ').contains(ProcessPerSite))
        qputenv(ChromiumFlagsVariable,
                flags.isEmpty() ? QByteArray(ProcessPerSite) : flags + ' ' + ProcessPerSite);

    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(SandboxVariable)) {
        qputenv(SandboxVariable, "1");
        std::fputs("qelvo: running as root, so the web panels run without Chromium's sandbox\n",
                   stderr);
    }
}

void prepareWindowForWebViews(QWidget *window)
{
    // Platforms without real windows have nothing to recreate, and no OpenGL widgets either.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen"_s || platform == u"minimal"_s)
        return;
    // A hidden OpenGL widget is enough for Qt to create the window for OpenGL composition; it
    // never initialises OpenGL itself.
    auto *marker = new QOpenGLWidget(window);
    marker->setObjectName(u"webViewSurfaceMarker"_s);
    marker->hide();
}

} // namespace platform
