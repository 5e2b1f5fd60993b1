#pragma once

class QWidget;

namespace webpanel {

// Prepares the process for Qt WebEngine. Must be called in main() before the QApplication is
// constructed, and before any other thread starts (it changes the environment):
// - shares OpenGL contexts between windows, which WebEngine needs: the application object
//   then makes the context WebEngine shares its pictures through, so that the web engine
//   plugin, loaded only when the first panel is made, finds it ready;
// - when the process runs as root, turns Chromium's sandbox off (Chromium refuses to start as
//   root with it on) unless QTWEBENGINE_DISABLE_SANDBOX is already set, and says so on stderr;
//   for any other user the sandbox is left alone. The variable, once set, is what keeps a
//   second call from printing again.
// - asks Chromium for one renderer process per site (--process-per-site, added to
//   QTWEBENGINE_CHROMIUM_FLAGS after what the environment has), so the two panels, from one
//   site and in one profile, share a renderer instead of starting one each, and for no
//   unsandboxed zygote (--no-unsandboxed-zygote), which nothing of the panels' uses;
// - has the web views drawn in software (QT_QUICK_BACKEND=software) unless the environment
//   chooses a scene graph (QT_QUICK_BACKEND or QSG_RHI_BACKEND), so that no OpenGL driver is
//   loaded for two small pages.
void prepareWebEngine();

// Web views drawn through OpenGL need an OpenGL window, and a top-level window that gets its first
// such child after it has been shown is destroyed and made again (it vanishes and reappears, and a
// window manager may place it anew). Called on `window` before it is first shown, this makes it
// ready for web views that are only created later, without starting the web engine. Nothing to do
// when they draw in software.
void prepareWindowForWebViews(QWidget *window);

} // namespace webpanel
