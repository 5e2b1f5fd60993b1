#include "webpanel/webpanel.h"

#include "webpanel/webview.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QString>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace webpanel {

namespace {

Q_LOGGING_CATEGORY(lcWeb, "qelvo.web", QtInfoMsg)

// The factory of the plugin in `file`, loaded on first use; null if it cannot be loaded, which
// is logged once. The library stays loaded for the rest of the process: views made by it may
// live until the very end.
WebViewFactory *factoryIn(const QString &file)
{
    static QHash<QString, WebViewFactory *> factories;
    const auto known = factories.constFind(file);
    if (known != factories.cend())
        return *known;

    QPluginLoader loader(file);
    WebViewFactory *factory = qobject_cast<WebViewFactory *>(loader.instance());
    if (!factory) {
        qCWarning(lcWeb).noquote() << "web panels stay blank: cannot load the web engine from"
                                   << file + u':' << loader.errorString();
    }
    factories.insert(file, factory);
    return factory;
}

} // namespace

WebPanel::WebPanel(const QString &enginePlugin, QWidget *parent)
    : QWidget(parent)
{
    WebViewFactory *factory = factoryIn(enginePlugin);
    if (!factory)
        return;
    m_view = factory->createView(
        this, {
                  .documentComplete = [this] { Q_EMIT DocumentComplete(); },
                  .loadFailed = [this] { Q_EMIT NavigateError(); },
                  .newWindowRequested = [this](const QUrl &url) { Q_EMIT newWindowRequested(url); },
              });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view->widget());
    // Focus given to the panel, by a click on its edge or by a screen reader, is the page's.
    setFocusProxy(m_view->widget());
}

WebPanel::~WebPanel()
{
    // The view reports to this panel: it must go while the panel is still whole.
    if (m_view)
        delete m_view->widget();
}

void WebPanel::Navigate(const QUrl &url)
{
    if (m_view)
        m_view->navigate(url);
}

QUrl WebPanel::url() const
{
    return m_view ? m_view->url() : QUrl();
}

void WebPanel::showNotice(const QString &html)
{
    if (m_view)
        m_view->showHtml(html);
}

void WebPanel::execScript(const QString &script, const QString &language)
{
    if (m_view && language.compare("javascript"_L1, Qt::CaseInsensitive) == 0)
        m_view->runScript(script);
}

} // namespace webpanel
