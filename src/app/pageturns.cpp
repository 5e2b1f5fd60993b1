/*
 * Ties the session to the paging bar. The bar's signals and four window shortcuts go to the
 * session, and each page change it reports comes back to redraw the bar. A typed page number is
 * read first and asked of the session second, and the bar shows a refusal when either says no.
 */
#include "pageturns.h"

#include "app/pagingbar.h"

#include "session/browsingsession.h"
#include "session/pagejump.h"
#include "session/statustext.h"

#include <QShortcut>
#include <QWidget>

namespace app {

PageTurns::PageTurns(session::BrowsingSession &session, PagingBar *paging, QWidget *window)
    : QObject(window)
    , m_session(session)
    , m_paging(paging)
{
    using session::BrowsingSession;
    connect(paging, &PagingBar::previousRequested, &session, &BrowsingSession::previousPage);
    connect(paging, &PagingBar::nextRequested, &session, &BrowsingSession::nextPage);
    connect(paging, &PagingBar::pageTyped, this, &PageTurns::jumpToPage);
    connect(&session, &BrowsingSession::pageChanged, this, &PageTurns::showPaging);
    const std::pair<QKeyCombination, void (BrowsingSession::*)()> keys[] = {
        {Qt::AltModifier | Qt::Key_Left, &BrowsingSession::previousPage},
        {Qt::AltModifier | Qt::Key_Right, &BrowsingSession::nextPage},
        {Qt::AltModifier | Qt::Key_Home, &BrowsingSession::firstPage},
        {Qt::AltModifier | Qt::Key_End, &BrowsingSession::lastPage},
    };
    for (const auto &[key, turn] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), window);
        connect(shortcut, &QShortcut::activated, &session, turn);
    }
}

void PageTurns::showPaging()
{
    // Reads the page on screen through a pointer, so a page must be shown before this runs.
    m_paging->showPaging(
        m_session.canGoBack(), m_session.canGoForward(),
        session::pagePositionText(m_session.shownPage()->page, m_session.pageCount()));
}

void PageTurns::jumpToPage(const QString &typed)
{
    // The session is asked only when the text yielded a page; if it then declines and the reader
    // left no reason, the general sentence stands in.
    const session::PageJump jump = session::readPageJump(typed, m_session.pageCount());
    if (!jump.page || !m_session.goToPage(*jump.page))
        m_paging->refuseJump(jump.refusal.isEmpty() ? tr("没有可以转到的页") : jump.refusal);
}

} // namespace app
