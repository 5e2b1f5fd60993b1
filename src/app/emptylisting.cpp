/*
 * Keeps the message shown in place of rows in step with the session, and carries out the search it
 * offers instead. Page and alternative signals both lead to showListing(), which reads everything
 * afresh from the session; the pane's offer and Ctrl+Enter both lead to takeAlternative().
 */
#include "emptylisting.h"

#include "app/resultspane.h"
#include "app/searchbar.h"
#include "eventhooks.h"

#include "catalogue/recordmodel.h"
#include "session/browsingsession.h"
#include "session/statustext.h"

#include <QLineEdit>
#include <QShortcut>
#include <QWidget>

namespace app {

EmptyListing::EmptyListing(session::BrowsingSession &session, SearchBar *searchBar,
                           ResultsPane *results, QWidget *window)
    : QObject(window)
    , m_session(session)
    , m_searchBar(searchBar)
    , m_results(results)
{
    connect(&session, &session::BrowsingSession::pageChanged, this, &EmptyListing::showListing);
    connect(&session, &session::BrowsingSession::alternativeChanged, this,
            &EmptyListing::showListing);
    connect(results, &ResultsPane::alternativeRequested, this, &EmptyListing::takeAlternative);
    auto *alternative = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Return), window);
    connect(alternative, &QShortcut::activated, this, &EmptyListing::takeAlternative);
    onControlEnterKey(searchBar->textBox(), [this] { takeAlternative(); });
}

void EmptyListing::showListing()
{
    const std::optional<session::PageRequest> &shown = m_session.shownPage();
    // A model without rows is not enough: before a page has been shown there is no listing to
    // describe.
    const bool empty = shown && m_session.records()->rowCount() == 0;
    if (!empty) {
        m_results->showEmptyListing({}, {});
        return;
    }
    QString offer;
    // One arg() call fills all three places, so a "%3" typed among the searched words stays text
    // and is not replaced by the count.
    if (const auto &alternative = m_session.alternative())
        //: %1 the words, %2 the field they are found in, %3 how many records; the key takes it.
        offer = tr("在“%2”中查找“%1”：%3 个结果（Ctrl+Enter）")
                    .arg(alternative->text.trimmed(), session::fieldName(alternative->field),
                         alternative->total);
    m_results->showEmptyListing(session::emptyListingText(shown->listing), offer);
}

void EmptyListing::takeAlternative()
{
    // The search box says what is searched, so that the next keystroke searches there too.
    if (const std::optional<session::BrowsingSession::Alternative> &alternative =
            m_session.alternative())
        m_searchBar->showSearch(alternative->text, alternative->field);
    // Reached without an alternative too, since the shortcut stays enabled; the search box is then
    // left as it was.
    m_session.takeAlternative();
}

} // namespace app
