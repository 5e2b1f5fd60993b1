#pragma once

#include "support/httpfixture.h"
#include "webpanel/webengine.h"

#include <QApplication>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QVariant>

#include <functional>
#include <optional>

class QWebEnginePage;
class QWebEngineView;

namespace webpanel {
class WebPanel;
}

namespace webtesting {

// The web engine plugin of this build.
QString enginePlugin();

// The engine's view inside `panel`, which must have one, its page, and the widget inside it
// that takes the user's input (null until the engine has made it).
QWebEngineView *viewOf(const webpanel::WebPanel *panel);
QWebEnginePage *pageOf(const webpanel::WebPanel *panel);
QWidget *inputTarget(const webpanel::WebPanel *panel);

// Pages of the fixture server, by path. Every answer forbids caching, so that a reload would
// reach the server and show in its request list.
testsupport::HttpFixture::Response page(const QByteArray &target);

// Runs `script` in the page's own script context and waits for its result; nothing if the
// page did not answer within `timeoutMs`.
std::optional<QVariant> evaluate(QWebEnginePage *page, const QString &script,
                                 int timeoutMs = 20'000);

// Dispatches a cancelable contextmenu event on the top-level document's body and says
// whether a handler cancelled it (the event reports defaultPrevented and dispatchEvent
// returned false). False if there is no body.
bool contextMenuCancelled(QWebEnginePage *page);

// Clicks `target` at `pos` with `button`, again every half second, until `done` holds;
// false if it did not within `timeoutMs`. Offscreen, the engine sometimes acts on the first
// click into a freshly loaded page only when a later input event arrives, so one click alone
// makes a test flaky; each click is a real user's click all the same.
bool clickUntil(QWidget *target, QPoint pos, const std::function<bool()> &done,
                Qt::MouseButton button = Qt::LeftButton, int timeoutMs = 30'000);

// How many times the server was asked for `path`.
qsizetype requestCount(const testsupport::HttpFixture &server, const QByteArray &path);

// The test program's entry: WebEngine needs its process set-up before the application object.
template <typename TestObject> int run(int argc, char *argv[])
{
    webpanel::prepareWebEngine();
    QApplication application(argc, argv);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace webtesting
