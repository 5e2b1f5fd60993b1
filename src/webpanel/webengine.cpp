#include "webpanel/webengine.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLWidget>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace webpanel {

namespace {
constexpr char SandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
constexpr char AccessibilityVariable[] = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";
constexpr char ChromiumFlagsVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
// Chromium's default gives every top-level page a renderer of its own; the panels' pages come
// from one site, so one renderer serves both. Pages of other sites still get their own.
constexpr char ProcessPerSite[] = "--process-per-site";
// Chromium keeps a second, unsandboxed zygote for helpers that run without the sandbox; the
// panels have none (GPU and network run inside the browser process), and what would need one
// is started directly instead. Renderers still come from the sandboxed zygote.
constexpr char NoUnsandboxedZygote[] = "--no-unsandboxed-zygote";
constexpr char QuickBackendVariable[] = "QT_QUICK_BACKEND";
constexpr char QuickRhiVariable[] = "QSG_RHI_BACKEND";

bool webViewsDrawInSoftware()
{
    return qgetenv(QuickBackendVariable) == "software";
}
} // namespace

void prepareWebEngine()
{
    // The web engine, loaded as a plugin, finds the context it shares its pictures through
    // only when the application object made it; drawn in software, it still asks for it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    // The pages' headings and links reach screen readers only with the engine's own
    // accessibility on, which it leaves off on Linux; a user's own setting stands.
    if (!qEnvironmentVariableIsSet(AccessibilityVariable))
        qputenv(AccessibilityVariable, "1");
    // The panels are two small pages. Drawn in software (Qt Quick's software scene graph, and
    // Chromium, which then composites in software too), they need no OpenGL compositing, its
    // buffers or its GPU thread: some 30 MB less for the process tree. A user's own choice of
    // scene graph stands.
    if (!qEnvironmentVariableIsSet(QuickBackendVariable) &&
        !qEnvironmentVariableIsSet(QuickRhiVariable))
        qputenv(QuickBackendVariable, "software");
    QByteArray flags = qgetenv(ChromiumFlagsVariable);
    for (const char *flag : {ProcessPerSite, NoUnsandboxedZygote}) {
        if (!flags.split(' ').contains(flag))
            flags += flags.isEmpty() ? QByteArray(flag) : ' ' + QByteArray(flag);
    }
    qputenv(ChromiumFlagsVariable, flags);

    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(SandboxVariable)) {
        qputenv(SandboxVariable, "1");
        std::fputs("qelvo: running as root, so the web panels run without Chromium's sandbox\n",
                   stderr);
    }
}

void prepareWindowForWebViews(QWidget *window)
{
    // Platforms without real windows have nothing to recreate, and no OpenGL widgets either;
    // web views drawn in software need no OpenGL window.
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen"_s || platform == u"minimal"_s || webViewsDrawInSoftware())
        return;
    // A hidden OpenGL widget is enough for Qt to create the window for OpenGL composition; it
    // never initialises OpenGL itself.
    auto *marker = new QOpenGLWidget(window);
    marker->setObjectName(u"webViewSurfaceMarker"_s);
    marker->hide();
}

} // namespace webpanel
