/*
 * Ties the watches menu to the browsing session, the search bar and the window. Picking a watch
 * stores its listing with the mark that open() returns, then browses to it; each page change then
 * marks the new records for as long as that listing is shown. The window title follows the total
 * of new records.
 */
#include "app/watchespane.h"

#include "app/searchbar.h"
#include "app/watchesmenu.h"

#include "catalogue/recordmodel.h"
#include "session/browsingsession.h"
#include "session/watches.h"

#include <QAccessible>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace app {

WatchesPane::WatchesPane(QMenuBar *bar, session::Watches &watches,
                         session::BrowsingSession &session, SearchBar *searchBar, QWidget *window)
    : QObject(window)
    , m_watches(watches)
    , m_session(session)
    , m_searchBar(searchBar)
    , m_window(window)
    , m_menu(new WatchesMenu(bar, watches, this))
{
    connect(m_menu, &WatchesMenu::watchRequested, this, &WatchesPane::watchShownListing);
    connect(m_menu, &WatchesMenu::openRequested, this, &WatchesPane::openWatch);
    connect(&session, &session::BrowsingSession::pageChanged, this, [this] {
        m_menu->setCanWatch(m_session.shownPage().has_value());
        markNewRecords();
    });
    connect(&session, &session::BrowsingSession::loadingChanged, &watches,
            &session::Watches::setUserLoadWaiting);
    connect(&watches, &session::Watches::totalNewChanged, window, [window](qint64 total) {
        // The task bar shows the title. A screen reader is told of the new one once, here: the
        // toolkit tells it nothing of a window's new title.
        window->setWindowTitle(windowTitle(total));
        QAccessibleEvent told(window, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&told);
    });
    // The signals connected above report later changes only, so the present state is passed on by
    // hand, here and in the next two calls.
    watches.setUserLoadWaiting(session.isLoading());
    m_menu->setCanWatch(session.shownPage().has_value());
    window->setWindowTitle(windowTitle(watches.list().totalNew()));
}

QString WatchesPane::nameFor(const session::Listing &listing)
{
    // Text "abc" in scope "X" gives "abc (X)", either one alone gives itself, and neither gives
    // the word for everything. Text of spaces alone counts as none.
    const QString text = listing.text.trimmed();
    QString name = text.isEmpty() ? listing.scope : text;
    if (!text.isEmpty() && !listing.scope.isEmpty())
        name += u" ("_s + listing.scope + u')';
    return name.isEmpty() ? tr("全部") : name;
}

QString WatchesPane::windowTitle(qint64 total)
{
    return total > 0 ? u"(%1) Qelvo3.0"_s.arg(total) : u"Qelvo3.0"_s;
}

void WatchesPane::watchShownListing()
{
    if (const std::optional<session::PageRequest> &shown = m_session.shownPage())
        m_watches.add(shown->listing, nameFor(shown->listing), m_session.shownLastId());
}

void WatchesPane::openWatch(qsizetype index)
{
    if (index < 0 || index >= m_watches.list().watches().size())
        return;
    // A copy, since open() works on the list this comes from and the listing is still needed
    // afterwards.
    const session::Listing listing = m_watches.list().watches().at(index).listing;
    // Set before browse(), so that markNewRecords() finds it when the page changes.
    m_newRecords = NewRecords{listing, m_watches.open(index)};
    if (listing.kind == session::Listing::Kind::Search)
        m_searchBar->showSearch(listing.text, listing.field);
    m_session.browse(listing);
}

void WatchesPane::markNewRecords()
{
    const std::optional<session::PageRequest> &shown = m_session.shownPage();
    // Another page of the same listing keeps the mark. Leaving the listing drops it, and coming
    // back by other means than the menu marks nothing.
    if (m_newRecords && (!shown || shown->listing != m_newRecords->listing))
        m_newRecords.reset();
    if (m_newRecords)
        m_session.records()->markNewAbove(m_newRecords->above);
}

} // namespace app
