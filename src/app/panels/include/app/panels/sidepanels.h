#pragma once

#include <QObject>
#include <QUrl>

class QPushButton;
class QWidget;

namespace webpanel {
class WebPanel;
}

namespace app {

// The right-hand strip of the main window: the advertisement panel `WebBrowser1`, always
// shown, and the message board `WebBrowser2` with its close button `LiuYan` over it, hidden
// until asked for. The message board is shown and hidden, never reloaded: it keeps its page
// and the user's navigation in it. Each page that finishes loading in either panel gets its
// context menu switched off. A page that cannot be loaded is replaced by a short notice of the
// window's own, in the interface language, until reloadFailed() loads it again.
class SidePanels final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidePanels)

public:
    // Creates WebBrowser1, WebBrowser2 and the button LiuYan ("关闭留言") as children of
    // `window` at their places (twips / 15 = pixels, rounded to the nearest), stacked LiuYan
    // above WebBrowser2 above WebBrowser1. `window` must not be null; it owns the widgets and
    // this object, which dies with it (or earlier, if its owner deletes it).
    // The panels are shown by the web engine plugin `webEnginePlugin`.
    SidePanels(QWidget *window, const QUrl &adPageUrl, const QUrl &messageBoardUrl,
               const QString &webEnginePlugin);

    // Start-up's first step, and LiuYan's click: hides WebBrowser2, then LiuYan.
    void hideMessageBoard();
    // Start-up's second step: WebBrowser1 navigates to the ad page, then WebBrowser2 to the
    // board. Returns at once; the board loads while hidden. Call once.
    void startLoading();
    // The "在线留言" menu command (zaixianliuyan): shows WebBrowser2, then LiuYan. Loads nothing.
    void showMessageBoard();
    // Loads again each panel's own page where it could not be loaded; the others keep theirs.
    void reloadFailed();
    // The own page of the panel in front (the board while it shows, else the advertisement)
    // again, after it followed a link away from it (`fanhui`, shown only then).
    void returnToOwnPage();

Q_SIGNALS:
    // A page in either panel asked for a new window. Nothing has been opened; the receiver
    // checks the address and decides.
    void linkOpenRequested(const QUrl &url);

private:
    void switchOffContextMenu(webpanel::WebPanel *panel);
    void showFailure(webpanel::WebPanel *panel);
    void showBackWhereUseful();

    QUrl m_adPageUrl;
    QUrl m_messageBoardUrl;
    // Owned by the window.
    webpanel::WebPanel *m_ad = nullptr;    // WebBrowser1
    webpanel::WebPanel *m_board = nullptr; // WebBrowser2
    QPushButton *m_closeBoard = nullptr;   // LiuYan
    QPushButton *m_back = nullptr;         // fanhui
    bool m_boardShown = true;
    // Showing a page other than its own, as of the last page that came.
    bool m_adAway = false;
    bool m_boardAway = false;
    bool m_adFailed = false;
    bool m_boardFailed = false;
};

} // namespace app
