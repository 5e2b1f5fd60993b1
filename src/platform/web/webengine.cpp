#include "webengine.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {
constexpr char SandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";
} // namespace

void prepareWebEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    if (::geteuid() == 0 && !qEnvironmentVariableIsSet(SandboxVariable)) {
        qputenv(SandboxVariable, "1");
        std::fputs("qelvo: running as root, so the web panels run without Chromium's sandbox\n",
                   stderr);
    }
}

} // namespace platform
