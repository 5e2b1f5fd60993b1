#pragma once

#include "session/pagerequest.h"

#include <QObject>

#include <optional>

class QMenuBar;
class QWidget;

namespace session {
class BrowsingSession;
class Watches;
} // namespace session

namespace app {

class SearchBar;
class WatchesMenu;

// The watches in the window: their menu, the new records of a watch just opened in bold, and
// the count of new records in the window's title (what the task bar shows). "关注此搜索"
// watches the listing on screen; a watch opened shows its listing in the search bar and the
// list.
class WatchesPane final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchesPane)

public:
    // `watches` and `session` are not owned and must outlive the pane; `window` is the one
    // whose title carries the count.
    WatchesPane(QMenuBar *bar, session::Watches &watches, session::BrowsingSession &session,
                SearchBar *searchBar, QWidget *window);

    WatchesMenu *menu() const { return m_menu; }

    // The name a new watch of `listing` is given: its words, with the category it searches
    // within.
    static QString nameFor(const session::Listing &listing);
    // The window's title with `total` new records.
    static QString windowTitle(qint64 total);

private:
    void watchShownListing();
    void openWatch(qsizetype index);
    // The records of a watch just opened are marked new on every page of its listing, until
    // another listing is shown.
    void markNewRecords();

    session::Watches &m_watches;
    session::BrowsingSession &m_session;
    SearchBar *m_searchBar;
    QWidget *m_window;
    WatchesMenu *m_menu;
    // The listing of the watch opened last and the id above which its records are new.
    struct NewRecords
    {
        session::Listing listing;
        qint64 above = 0;
    };
    std::optional<NewRecords> m_newRecords;
};

} // namespace app
