#pragma once

#include "webpanel/webview.h"

#include <QWebEngineView>

#include <memory>

class QWebEngineProfile;

namespace webpanel {

class PanelPage;

// A web panel's view over Qt WebEngine, in the panels' off-the-record profile: cookies, cache
// and storage live in memory and die with the last panel; nothing is written to disk. All
// panels of the process share that one profile (and no other profile is ever used), because
// Chromium never puts pages of two profiles in one renderer process: with it, and one process
// per site (see prepareWebEngine), the advertisement page and the message board, which come
// from one site, run in one renderer. Pages cannot open
// windows by themselves, download files, ask for permissions (all refused) or take the
// keyboard focus when they load. A page's console output goes to "qelvo.web.page" at debug
// level.
class WebEngineView final : public QWebEngineView, public WebView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEngineView)

public:
    WebEngineView(QWidget *parent, WebViewEvents events);
    ~WebEngineView() override;

    QWidget *widget() override { return this; }
    void navigate(const QUrl &url) override;
    void runScript(const QString &script) override;
    void showHtml(const QString &html) override;
    QUrl url() const override;

private:
    WebViewEvents m_events;
    // The profile must outlive the page: members are destroyed in reverse order.
    std::shared_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<PanelPage> m_page;
};

} // namespace webpanel
