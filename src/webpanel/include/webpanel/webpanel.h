#pragma once

#include <QWidget>

class QString;
class QUrl;

namespace webpanel {

class WebView;

// An embedded web page beside the application's own controls, standing in for the desktop's
// web browser control: it navigates, reports each finished top-level page, runs script on the
// top-level document and reports pages that ask for a new window. Users talk to these members
// only, never to the page inside.
//
// The page is shown by the web engine plugin, loaded when the first panel is made. The panels
// share one off-the-record profile, made with the first and gone with the last: cookies, cache
// and storage live in memory only, so a page sees the same session in both panels and nothing
// is written to disk. Pages cannot open windows by themselves,
// download files, ask for permissions (all refused) or take the keyboard focus when they load.
// A page's console output goes to the logging category "qelvo.web.page" at debug level.
//
// Without the plugin (a broken installation) the panel stays blank and ignores every request;
// the loader's reason is logged once, as a warning under "qelvo.web".
class WebPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebPanel)

public:
    // `enginePlugin` is the web engine plugin's file.
    explicit WebPanel(const QString &enginePlugin, QWidget *parent = nullptr);
    ~WebPanel() override;

    // Starts loading `url` as the top-level page and returns at once.
    void Navigate(const QUrl &url);
    // The address of the top-level page shown or loading; empty without the plugin.
    QUrl url() const;

    // Shows `html`, a page of the application's own (a notice that a page could not be
    // loaded), in place of the page.
    void showNotice(const QString &html);
    // Runs `script` on the top-level document in the page's own script context and returns at
    // once; the result is dropped. Only the language "javascript" (any letter case) is
    // understood; a script in any other language is ignored. A script that fails (no body,
    // an exception, scripting refused) fails silently: nothing is reported or logged above
    // debug level.
    void execScript(const QString &script, const QString &language);

Q_SIGNALS:
    // A top-level page has finished loading successfully; frames inside it do not count. A
    // notice shown by showNotice() counts too.
    void DocumentComplete();
    // A top-level page could not be loaded (host unreachable, refused, aborted). The panel
    // shows no error page of the engine's: what it shows instead is its owner's to say.
    void NavigateError();

    // The page asked for a new window (a link with a target, window.open, a middle click) for
    // `url`. The panel opens nothing itself; the receiver decides. Pages cannot open windows
    // without a user's click, so a page cannot raise this on its own while loading.
    void newWindowRequested(const QUrl &url);

private:
    WebView *m_view = nullptr; // a child widget; null without the plugin
};

} // namespace webpanel
