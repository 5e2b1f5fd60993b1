/*
 * Serves small canned pages to the web panel tests and gives them ways to look into a panel's
 * engine view and act on it. A request's target goes through page(), which picks the answer by
 * path and then marks it as not cacheable. On the other side, a panel leads to its view, and the
 * view to its page and input widget. Helpers that need the engine to react wait through
 * QTest::qWaitFor, which keeps events running, and give up after a time-out.
 */
#include "webtesting.h"

#include "webpanel/webpanel.h"

#include <QElapsedTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>

using namespace Qt::StringLiterals;

namespace webtesting {

namespace {

using Response = testsupport::HttpFixture::Response;

Response html(const QByteArray &body)
{
    Response response = Response::ok(body);
    response.contentType = "text/html; charset=utf-8";
    return response;
}

Response typed(const QByteArray &contentType, const QByteArray &body)
{
    Response response = Response::ok(body);
    response.contentType = contentType;
    return response;
}

// A link covering the whole page, so that a click anywhere follows it.
constexpr char WholePageLink[] = "display:block;position:fixed;left:0;top:0;right:0;bottom:0";

// Targets are compared whole, query included, so "/popup" and "/popup?from=script" both match
// nothing here and end in the 404.
Response route(const QByteArray &target)
{
    if (target == "/gg/mini/domain1123.asp")
        return html("<!DOCTYPE html><html><body><h1>advertisement</h1>"
                    "<a id='next' href='/ad2'>more</a></body></html>");
    if (target == "/ad2")
        return html("<!DOCTYPE html><html><body><h1>second advertisement</h1></body></html>");
    if (target == "/")
        return html("<!DOCTYPE html><html><body><h1>message board</h1></body></html>");
    if (target == "/board2")
        return html("<!DOCTYPE html><html><body><h1>a thread</h1></body></html>");
    if (target == "/target-blank")
        return html(
            QByteArray("<!DOCTYPE html><html><body><a href='/popup' target='_blank' style='") +
            WholePageLink + "'>open</a></body></html>");
    if (target == "/window-open")
        return html(QByteArray("<!DOCTYPE html><html><body><div style='") + WholePageLink +
                    "' onclick=\"window.open('/popup?from=script')\">open</div></body></html>");
    if (target == "/open-on-load")
        return html("<!DOCTYPE html><html><body onload=\"window.open('/popup?from=load')\">"
                    "</body></html>");
    if (target == "/plain")
        return typed("text/plain; charset=utf-8", "just text");
    // The HTML parser builds a body even from no input, so document.body exists here.
    if (target == "/empty")
        return typed("text/html; charset=utf-8", {});
    // Parsed as XML, the document gets no implied body, so document.body is null.
    if (target == "/xhtml")
        return typed("application/xhtml+xml",
                     "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>no body</title>"
                     "</head></html>");
    if (target == "/svg")
        return typed("image/svg+xml",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
    return Response::error(404);
}

} // namespace

QString enginePlugin()
{
    return QStringLiteral(QELVO_WEBENGINE_PLUGIN);
}

QWebEngineView *viewOf(const webpanel::WebPanel *panel)
{
    // The search is recursive, so the view need not be a direct child of the panel.
    auto *view = panel->findChild<QWebEngineView *>();
    Q_ASSERT(view);
    return view;
}

QWebEnginePage *pageOf(const webpanel::WebPanel *panel)
{
    return viewOf(panel)->page();
}

QWidget *inputTarget(const webpanel::WebPanel *panel)
{
    return viewOf(panel)->focusProxy();
}

Response page(const QByteArray &target)
{
    Response response = route(target);
    // Added after routing, so the 404 answer carries it too.
    response.headers.append(std::pair<QByteArray, QByteArray>("Cache-Control", "no-store"));
    return response;
}

// An empty optional means a time-out; a script without a result still fills it, with an invalid
// QVariant.
std::optional<QVariant> evaluate(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    // Shared with the callback, which may still come after a time-out.
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, QWebEngineScript::MainWorld,
                        [result](const QVariant &value) { *result = value; });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, timeoutMs))
        return std::nullopt;
    return *result;
}

bool contextMenuCancelled(QWebEnginePage *page)
{
    // The event bubbles, so a handler on the document or window can cancel it as well as one on
    // the body.
    const auto result = evaluate(page, uR"((function () {
        if (!document.body)
            return false;
        const menu = new MouseEvent('contextmenu', {bubbles: true, cancelable: true, button: 2});
        const notCancelled = document.body.dispatchEvent(menu);
        return !notCancelled && menu.defaultPrevented;
    })())"_s);
    // A time-out also gives false, so false alone does not prove that the page answered.
    return result && result->toBool();
}

bool clickUntil(QWidget *target, QPoint pos, const std::function<bool()> &done,
                Qt::MouseButton button, int timeoutMs)
{
    QElapsedTimer sinceClick;
    return QTest::qWaitFor(
        [&] {
            // Checked before clicking, so nothing is clicked if the condition already holds.
            if (done())
                return true;
            // The timer is invalid until the first click, which therefore comes at once. Later
            // polls click only after 500 ms, so done may see the effect of several clicks.
            if (!sinceClick.isValid() || sinceClick.elapsed() >= 500) {
                QTest::mouseClick(target, button, {}, pos);
                sinceClick.start();
            }
            return false;
        },
        timeoutMs);
}

qsizetype requestCount(const testsupport::HttpFixture &server, const QByteArray &path)
{
    // Counts exact matches: an entry "/popup?from=script" does not count for "/popup".
    return server.targets().count(path);
}

} // namespace webtesting
