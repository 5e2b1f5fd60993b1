#pragma once

#include <QObject>

class QWidget;

namespace session {
class BrowsingSession;
}

namespace app {

class PagingBar;

// Turning pages: the paging bar's buttons and page box, and the browser's keys for back,
// forward, first and last page (Alt+Left, Alt+Right, Alt+Home, Alt+End) anywhere in `window`.
// The session turns a page only where the buttons would; the bar shows where the page on
// screen lies.
class PageTurns final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageTurns)

public:
    // `session` is not owned and must outlive this.
    PageTurns(session::BrowsingSession &session, PagingBar *paging, QWidget *window);

private:
    void showPaging();
    void jumpToPage(const QString &typed);

    session::BrowsingSession &m_session;
    PagingBar *m_paging;
};

} // namespace app
