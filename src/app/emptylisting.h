#pragma once

#include <QObject>

class QWidget;

namespace session {
class BrowsingSession;
}

namespace app {

class ResultsPane;
class SearchBar;

// What a listing without records says where its rows would be, and the way on it offers
// when a search in the categories found nothing: the same words in the other field, taken by
// a click on the offer or Ctrl+Enter from anywhere in `window`.
class EmptyListing final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmptyListing)

public:
    // `session` is not owned and must outlive this.
    EmptyListing(session::BrowsingSession &session, SearchBar *searchBar, ResultsPane *results,
                 QWidget *window);

private:
    void showListing();
    void takeAlternative();

    session::BrowsingSession &m_session;
    SearchBar *m_searchBar;
    ResultsPane *m_results;
};

} // namespace app
