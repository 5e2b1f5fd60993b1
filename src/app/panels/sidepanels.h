#pragma once

#include <QObject>
#include <QUrl>

class QPushButton;
class QWidget;

namespace platform {
class WebPanel;
}

namespace app {

// The right-hand strip of the main window: the advertisement panel `WebBrowser1`, always
// shown, and the message board `WebBrowser2` with its close button `LiuYan` over it, hidden
// until asked for. The message board is shown and hidden, never reloaded: it keeps its page
// and the user's navigation in it. Each page that finishes loading in either panel gets its
// context menu switched off.
class SidePanels final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidePanels)

public:
    // Creates WebBrowser1, WebBrowser2 and the button LiuYan ("关闭留言") as children of
    // `window` at their places (twips / 15 = pixels, rounded to the nearest), stacked LiuYan
    // above WebBrowser2 above WebBrowser1. `window` must not be null; it owns the widgets and
    // this object, which dies with it (or earlier, if its owner deletes it).
    SidePanels(QWidget *window, const QUrl &adPageUrl, const QUrl &messageBoardUrl);

    void hideMessageBoard();  // start-up step 1, and LiuYan's click
    void startLoading();      // start-up step 2: WebBrowser1 navigates to the ad page, then WebBrowser2 to the board
    void showMessageBoard();  // the "在线留言" menu command (zaixianliuyan)

Q_SIGNALS:
    // A page in either panel asked for a new window. Nothing has been opened; the receiver
    // checks the address and decides.
    void linkOpenRequested(const QUrl &url);

private:
    void switchOffContextMenu(platform::WebPanel *panel);

    QUrl m_adPageUrl;
    QUrl m_messageBoardUrl;
    // Owned by the window.
    platform::WebPanel *m_ad = nullptr;      // WebBrowser1
    platform::WebPanel *m_board = nullptr;   // WebBrowser2
    QPushButton *m_closeBoard = nullptr;     // LiuYan
};

} // namespace app
