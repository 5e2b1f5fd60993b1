#pragma once

#include "session/loadstatus.h"
#include "session/pagecache.h"
#include "session/pagerequest.h"

#include "catalogue/requests.h"
#include "net/transfer.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

#include <memory>
#include <optional>

namespace catalogue {
class DownloadLinkModel;
class RecordModel;
struct ResultPage;
} // namespace catalogue

namespace session {

class PageFetch;
class Prefetcher;
class RecordFilter;
class SearchHistoryModel;
class ServiceCategories;
struct PastSearch;

// What one window browses: the listing and page on screen, the one load on its way, the
// records of the page on screen and the links of its current record, and the status. Views bind
// to its models and signals and forward the user's input to its operations; it needs no
// widgets.
//
// The page on screen changes only when a load ends with a result page. A load that fails, is
// cancelled or is replaced changes nothing but the status, so everything the user acts on
// (paging, the current record, its links) is always the page they see.
//
// Pages are kept in a cache as the service's validators allow: a copy still fresh is shown at
// once without asking, a stale one with a tag is asked about with If-None-Match, and when the
// service cannot be reached a kept copy is shown as such. Once a page is shown its neighbours
// are fetched into the cache in the background, never while a load the user asked for runs;
// nothing fetched ahead ever replaces the page on screen.
class BrowsingSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BrowsingSession)

public:
    explicit BrowsingSession(catalogue::Endpoint endpoint, QObject *parent = nullptr);
    ~BrowsingSession() override;

    // Loads go through this transfer; tests and deployments may set its limits.
    net::Transfer &transfer() const { return *m_transfer; }
    const catalogue::Endpoint &endpoint() const { return m_endpoint; }
    const PageCache &cache() const { return m_cache; }

    // While the last load failed because the service could not be reached or did not answer
    // in time, the session asks again on its own after each of `delays` in turn, the last one
    // over and over, one request at a time, until a page comes or the user does anything. By
    // default 2, 4, 8, 15, 30 and then every 60 seconds; empty: never.
    void setReconnectDelays(QList<std::chrono::milliseconds> delays);
    // Waiting for the next attempt, or with one under way.
    bool isReconnecting() const { return m_reconnectTimer.isActive() || m_reconnectAttempting; }
    // Whether the load under way is one of those attempts, not one the user asked for.
    bool isReconnectAttempt() const { return m_reconnectAttempting; }

    // Fetching neighbouring pages ahead of the user; on by default. Off stops what runs.
    void setPrefetching(bool enabled);
    bool isPrefetching() const { return m_prefetching; }

    // How long typing must pause before the text typed so far is searched, and how long the
    // results must stay before that search counts as one the user stopped at and goes into the
    // history. By default 120 ms and 2 s.
    void setTypingDelays(std::chrono::milliseconds pause, std::chrono::milliseconds settle);

    // Starts loading page 1 of the whole catalogue, in the service's order.
    void start();
    // Starts loading page 1 of a search the user asked for, `text` (outer spaces are dropped on
    // the way) in `field` (within the scope, for a title or all-fields search), and keeps it in
    // the search history once it finds something.
    void search(const QString &text, catalogue::SearchField field);
    // Runs an earlier search again, in the field and scope it was made in.
    void searchAgain(const PastSearch &search);
    // The text in the search box changed as the user typed: once typing pauses the search runs,
    // replacing the load on its way; it goes into the history only when the user stays on it.
    void typeSearch(const QString &text, catalogue::SearchField field);
    // Starts loading page 1 of the category `searchText` picked from a menu or the category
    // list: not a search the user typed, so it stays out of the history. With a service of
    // protocol 2 the category becomes the scope of the searches that follow.
    void browseCategory(const QString &searchText);

    // The category (or branch) title and all-fields searches stay within; empty: none.
    const QString &scope() const { return m_scope; }
    // Removing the scope changes nothing on screen; the next search is of the whole catalogue.
    void setScope(const QString &scope);

    // The order of the whole result. With a service of protocol 2 another order loads page 1
    // of the listing on screen in it; a seed service knows only its own, so nothing happens.
    void setOrder(catalogue::ListingOrder order);
    catalogue::ListingOrder order() const { return m_order; }
    // Records a page the user prefers, 0 for the service's own; it takes effect with a service
    // of protocol 2, loading the listing on screen again at the page that holds the first
    // record on screen.
    void setPageSize(qint32 size);
    qint32 pageSize() const { return m_pageSize; }

    // Whether the service takes scope, order, page size and the all-fields search.
    bool speaksProtocol2() const;
    // The categories the service holds, with their counts and the current search's.
    ServiceCategories *categories() const { return m_categories.get(); }

    // When a search in the category field found nothing: the same words in the other field
    // (all fields, or titles on a seed service) and how many records they find there.
    struct Alternative
    {
        QString text;
        catalogue::SearchField field = catalogue::SearchField::Title;
        QString total;
    };
    const std::optional<Alternative> &alternative() const { return m_alternative; }
    // Runs the alternative as a search of its own.
    void takeAlternative();
    // Starts loading page 1 of `listing` as it was kept (a watch's), staying out of the
    // history like a menu's pick.
    void browse(const Listing &listing);
    // Start loading the neighbouring page of the listing on screen, even while another page is
    // on its way; nothing happens when the page on screen has no such neighbour.
    void nextPage();
    void previousPage();
    // Loads page `page` of the listing on screen; false, with nothing done, when the listing
    // has no such page.
    bool goToPage(qint32 page);
    void firstPage();
    void lastPage();
    // Repeats the last load that failed or was cancelled, or else loads the page on screen again;
    // while a load runs it is left to finish. It always asks the service (conditionally when a
    // copy has a tag), however fresh the copy is.
    void reload();
    // Stops the running load, if any: the status says so and nothing else changes.
    void cancel();

    // Makes the record at `position` in the page the current one and lists its links; any other
    // value means no current record and no links. Always rebuilds the links, so that a second
    // click on a row starts again from its first link.
    void setCurrentRecord(int position);
    int currentRecord() const { return m_currentRecord; }

    catalogue::RecordModel *records() const { return m_records; }
    // What the user narrowed the page on screen to; it outlives a new page.
    RecordFilter *filter() const { return m_filter; }
    // The searches the user typed, most recent first.
    SearchHistoryModel *history() const { return m_history; }
    catalogue::DownloadLinkModel *links() const { return m_links; }
    // The address of line `line` of the links, or nothing when there is no such line.
    QString linkAddress(int line) const;

    const LoadStatus &status() const { return m_status; }
    bool isLoading() const { return m_pending != nullptr; }
    // The request whose page is on screen; nothing until the first page has arrived.
    const std::optional<PageRequest> &shownPage() const { return m_shown; }
    // The catalogue's last id as the answer of the page on screen told it: what is added after
    // it is new to the user. None from a service that does not tell it.
    std::optional<qint64> shownLastId() const { return m_shownLastId; }
    // The total and the page count the service sent with the page on screen: the total as sent,
    // the page count 0 when it sent none.
    const QString &total() const { return m_total; }
    qint32 pageCount() const { return m_pageCount; }
    bool canGoBack() const;
    bool canGoForward() const;

Q_SIGNALS:
    void statusChanged(const session::LoadStatus &status);
    // A load started while none ran, or the running one ended, by itself or not.
    void loadingChanged(bool loading);
    // Another page is on screen: the records, the paging and the current record changed.
    void pageChanged();
    void currentRecordChanged(int position);
    // A load ended by itself; `shown` says whether its page is now on screen. Not emitted for a
    // load that was cancelled or replaced.
    void loadFinished(bool shown);
    // The page on screen belongs to another listing than the one before (emitted before
    // pageChanged).
    void listingChanged();
    void scopeChanged(const QString &scope);
    void orderChanged(catalogue::ListingOrder order);
    // The service turned out to speak protocol 2, or not after all.
    void protocolChanged(bool protocol2);
    void alternativeChanged();

private:
    struct PendingLoad;
    enum class Asking { OnlyWhenStale, Always };

    void load(const PageRequest &request, Asking asking = Asking::OnlyWhenStale);
    void reloadNow();
    // The user acted: the attempts on the session's own stop.
    void stopReconnecting();
    void followOutage(const LoadStatus &status);
    void turnPage(qint32 step, PageUse use);
    // `listing` with the scope (when `withinScope`), order and page size the service takes.
    Listing shaped(Listing listing, bool withinScope) const;
    Listing searchListing(const QString &text, catalogue::SearchField field) const;
    void stopTyping();
    // Loads page `page` of the listing on screen, changed by `change`.
    void reshape(const std::function<void(Listing &)> &change, qint32 page = 1);
    void keepInHistoryOnceFound(const Listing &listing);
    void lookForAlternative();
    // The category counts follow the listing on screen: a search's matches, or the plain
    // counts when the listing is the whole catalogue again.
    void countCategories();
    void finishLoad(const net::Transfer::Result &fetched);
    // The cache's copy of `address` as a page, or nothing.
    std::optional<catalogue::ResultPage> cachedPage(const QString &address);
    // `lastId`: the catalogue's last id as the page's answer told it.
    void show(const PageRequest &request, catalogue::ResultPage page, std::optional<qint64> lastId,
              QDateTime savedAt, FailureReason reason = {}, int httpStatus = 0);
    void prefetchNeighbours();
    void fail(const PageRequest &request, LoadStatus status);
    void setStatus(LoadStatus status);
    std::unique_ptr<PendingLoad> takePending();

    catalogue::Endpoint m_endpoint;
    net::Transfer *m_transfer = nullptr;
    catalogue::RecordModel *m_records = nullptr;
    catalogue::DownloadLinkModel *m_links = nullptr;
    RecordFilter *m_filter = nullptr;
    SearchHistoryModel *m_history = nullptr;
    // Goes before the transfer its question runs on.
    std::unique_ptr<ServiceCategories> m_categories;

    PageCache m_cache;
    std::unique_ptr<Prefetcher> m_prefetcher;
    bool m_prefetching = true;
    QTimer m_fetchAheadTimer;
    QTimer m_reconnectTimer;
    QList<std::chrono::milliseconds> m_reconnectDelays;
    qsizetype m_reconnectAttempt = 0; // attempts since the outage began
    bool m_reconnectAttempting = false;
    std::unique_ptr<PendingLoad> m_pending;
    std::optional<PageRequest> m_shown;
    std::optional<qint64> m_shownLastId;
    std::optional<PageRequest> m_lastUnfinished; // failed or cancelled since the page on screen
    QString m_total;
    qint32 m_pageCount = 0;
    int m_currentRecord = -1;
    LoadStatus m_status;

    QString m_scope;
    catalogue::ListingOrder m_order = catalogue::ListingOrder::Newest;
    qint32 m_pageSize = 0;
    QTimer m_typingTimer;
    QTimer m_settleTimer;
    Listing m_typed;
    // A search to keep in the history once its first page shows records.
    std::optional<Listing> m_keepOnceFound;
    std::optional<Alternative> m_alternative;
    std::unique_ptr<PageFetch> m_alternativeFetch;
};

} // namespace session
