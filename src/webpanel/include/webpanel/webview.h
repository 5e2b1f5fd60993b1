#pragma once

#include <QtPlugin>

#include <functional>

class QString;
class QUrl;
class QWidget;

namespace webpanel {

// What a web panel hears from its page.
struct WebViewEvents
{
    // A top-level page finished loading successfully.
    std::function<void()> documentComplete;
    // A top-level page could not be loaded (unreachable, refused, aborted); the view shows no
    // error page of the engine's own.
    std::function<void()> loadFailed;
    // The page asked for a new window for the address.
    std::function<void(const QUrl &)> newWindowRequested;
};

// The engine's side of one web panel: a widget showing a page. The web engine is a plugin,
// loaded only when the first panel is made, so that the engine's libraries and start-up stay
// off the way to the window's first paint. Nothing but Qt's own types and this header cross
// the plugin's boundary.
class WebView
{
public:
    WebView() = default;
    virtual ~WebView() = default;
    Q_DISABLE_COPY_MOVE(WebView)

    // The view's widget, a child of the parent it was made for, which owns it. The two are one
    // object: deleting the widget deletes the view.
    virtual QWidget *widget() = 0;
    virtual void navigate(const QUrl &url) = 0;
    // The address of the top-level page shown, or being loaded.
    virtual QUrl url() const = 0;
    // Runs JavaScript on the top-level document in the page's own context; the result is
    // dropped and a failure is silent.
    virtual void runScript(const QString &script) = 0;
    // Shows `html` as the page, with no address of its own.
    virtual void showHtml(const QString &html) = 0;
};

// The plugin's entry: makes views.
class WebViewFactory
{
public:
    WebViewFactory() = default;
    virtual ~WebViewFactory() = default;
    Q_DISABLE_COPY_MOVE(WebViewFactory)

    // A new view under `parent` (never null); `events` are called for as long as it lives.
    virtual WebView *createView(QWidget *parent, WebViewEvents events) = 0;
};

} // namespace webpanel

#define QelvoWebViewFactory_iid "org.qelvo.WebViewFactory/1.2"
Q_DECLARE_INTERFACE(webpanel::WebViewFactory, QelvoWebViewFactory_iid)
