#include "webengineview.h"

#include <QLoggingCategory>
#include <QString>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace webpanel {

namespace {
Q_LOGGING_CATEGORY(lcPage, "qelvo.web.page", QtWarningMsg)

// The profile the panels share, made with the first panel and gone with the last.
std::shared_ptr<QWebEngineProfile> panelProfile()
{
    static std::weak_ptr<QWebEngineProfile> shared;
    if (std::shared_ptr<QWebEngineProfile> profile = shared.lock())
        return profile;
    auto profile = std::make_shared<QWebEngineProfile>(); // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    // Downloads a page starts are never accepted, so the engine cancels them.

    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    shared = profile;
    return profile;
}
} // namespace

// The page inside a panel. It keeps the page's own console messages (an ad page's script
// errors, the failure of a script the panel ran) out of the application's warnings.
class PanelPage final : public QWebEnginePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PanelPage)

public:
    PanelPage(QWebEngineProfile *profile, QObject *parent)
        : QWebEnginePage(profile, parent)
    {
    }

protected:
    // Never opens a window: the panel reports the request through newWindowRequested.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message,
                                  int lineNumber, const QString &sourceId) override
    {
        qCDebug(lcPage).noquote() << sourceId << lineNumber << message;
    }
};

WebEngineView::WebEngineView(QWidget *parent, WebViewEvents events)
    : QWebEngineView(parent)
    , m_events(std::move(events))
    , m_profile(panelProfile())
{
    m_page = std::make_unique<PanelPage>(m_profile.get(), nullptr);
    setPage(m_page.get());

    // The engine's own error page speaks the engine's language, not the window's: the panel's
    // owner shows one of its own instead.
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(m_page.get(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            m_events.documentComplete();
        else
            m_events.loadFailed();
    });
    connect(m_page.get(), &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                // Left unhandled, the request falls through to createWindow, which opens nothing.
                m_events.newWindowRequested(request.requestedUrl());
            });
    connect(m_page.get(), &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                m_page->setFeaturePermission(origin, feature,
                                             QWebEnginePage::PermissionDeniedByUser);
            });
}

WebEngineView::~WebEngineView() = default;

void WebEngineView::navigate(const QUrl &url)
{
    m_page->load(url);
}

void WebEngineView::runScript(const QString &script)
{
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

QUrl WebEngineView::url() const
{
    return m_page->url();
}

void WebEngineView::showHtml(const QString &html)
{
    m_page->setHtml(html);
}

// The plugin's entry point.
class WebEngineViewFactory final : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QelvoWebViewFactory_iid)
    Q_INTERFACES(webpanel::WebViewFactory)

public:
    WebView *createView(QWidget *parent, WebViewEvents events) override
    {
        return new WebEngineView(parent, std::move(events));
    }
};

} // namespace webpanel

#include "webengineview.moc"
