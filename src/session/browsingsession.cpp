#include "session/browsingsession.h"

#include "pagefetch.h"
#include "prefetcher.h"
#include "session/recordfilter.h"
#include "session/searchhistorymodel.h"
#include "session/servicecategories.h"
#include "session/watchcheck.h"

#include "catalogue/downloadlinkmodel.h"
#include "catalogue/pagebuttons.h"
#include "catalogue/recordmodel.h"
#include "catalogue/resultpage.h"

#include <chrono>

namespace session {

namespace {

// The records on a page of a listing whose size is 0, the service's own.
constexpr qint32 ServicePageSize = 20;

qint32 recordsPerPage(qint32 pageSize)
{
    return pageSize != 0 ? pageSize : ServicePageSize;
}

FailureReason reasonOf(net::Transfer::Outcome outcome)
{
    switch (outcome) {
    case net::Transfer::Outcome::HttpError:
        return FailureReason::HttpStatus;
    case net::Transfer::Outcome::TimedOut:
        return FailureReason::TimedOut;
    case net::Transfer::Outcome::TooLarge:
        return FailureReason::TooLarge;
    case net::Transfer::Outcome::Ok:
    case net::Transfer::Outcome::NotModified:
    case net::Transfer::Outcome::ConnectionFailed:
        break;
    }
    return FailureReason::Unreachable;
}

// Failures that say nothing about the page, only that the service is not there to answer:
// a kept copy is better than nothing then. A 4xx or a bad answer is the service's word.
bool serviceOutOfReach(const net::Transfer::Result &fetched)
{
    switch (fetched.outcome) {
    case net::Transfer::Outcome::ConnectionFailed:
    case net::Transfer::Outcome::TimedOut:
        return true;
    case net::Transfer::Outcome::HttpError:
        return fetched.httpStatus >= 500 && fetched.httpStatus <= 599;
    case net::Transfer::Outcome::Ok:
    case net::Transfer::Outcome::NotModified:
    case net::Transfer::Outcome::TooLarge:
        break;
    }
    return false;
}

// How long after a page is shown the fetches ahead start. Setting one up costs the event loop
// about half a millisecond, which must not come before the page's repaint (its list is laid out
// and painted on later passes of the loop); next to a reader's pause it is nothing.
constexpr std::chrono::milliseconds FetchAheadDelay{30};

// Soon at first, for a service restarting; then seldom, for one that is down for long.
const QList<std::chrono::milliseconds> DefaultReconnectDelays{
    std::chrono::seconds(2),  std::chrono::seconds(4),  std::chrono::seconds(8),
    std::chrono::seconds(15), std::chrono::seconds(30), std::chrono::seconds(60)};

// Short enough that the results follow the typing (the pause between keystrokes of someone
// typing is mostly below it), long enough that a word typed at speed is one request.
constexpr std::chrono::milliseconds DefaultTypingPause{120};
// A search whose results the user stays on this long is one they meant.
constexpr std::chrono::milliseconds DefaultTypingSettle{2000};

bool isOutage(const LoadStatus &status)
{
    const bool failed =
        status.state == LoadStatus::State::Failed || status.state == LoadStatus::State::Saved;
    return failed && (status.reason == FailureReason::Unreachable ||
                      status.reason == FailureReason::TimedOut);
}

} // namespace

// The one load in flight. Letting go of it aborts the fetch, whose answer is then never seen.
struct BrowsingSession::PendingLoad
{
    std::unique_ptr<PageFetch> fetch;
    PageRequest request;
};

BrowsingSession::BrowsingSession(catalogue::Endpoint endpoint, QObject *parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_transfer(new net::Transfer(this))
    , m_records(new catalogue::RecordModel(this))
    , m_links(new catalogue::DownloadLinkModel(this))
    , m_filter(new RecordFilter(m_records, this))
    , m_history(new SearchHistoryModel(this))
    , m_categories(std::make_unique<ServiceCategories>(*m_transfer, m_endpoint))
    , m_prefetcher(std::make_unique<Prefetcher>(*m_transfer, m_cache, this))
{
    m_typingTimer.setSingleShot(true);
    m_typingTimer.setInterval(DefaultTypingPause);
    connect(&m_typingTimer, &QTimer::timeout, this, [this] {
        stopReconnecting();
        load({m_typed, 1, PageUse::Search});
    });
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(DefaultTypingSettle);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] { keepInHistoryOnceFound(m_typed); });
    connect(m_categories.get(), &ServiceCategories::protocolChanged, this, [this](int protocol) {
        // A page size the user chose waits for a service that takes it.
        if (protocol >= 2 && m_pageSize != 0 && m_shown && !m_pending)
            setPageSize(m_pageSize);
        Q_EMIT protocolChanged(protocol >= 2);
    });
    m_reconnectDelays = DefaultReconnectDelays;
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        m_reconnectAttempting = true;
        reloadNow();
    });
    m_fetchAheadTimer.setSingleShot(true);
    m_fetchAheadTimer.setInterval(FetchAheadDelay);
    connect(&m_fetchAheadTimer, &QTimer::timeout, this, [this] {
        // A load the user started meanwhile has the network to itself; its page plans anew.
        if (!m_pending && m_shown)
            prefetchNeighbours();
    });
}

BrowsingSession::~BrowsingSession() = default;

void BrowsingSession::setPrefetching(bool enabled)
{
    m_prefetching = enabled;
    if (!enabled) {
        m_fetchAheadTimer.stop();
        m_prefetcher->clear();
    }
}

void BrowsingSession::setReconnectDelays(QList<std::chrono::milliseconds> delays)
{
    m_reconnectDelays = std::move(delays);
    if (m_reconnectDelays.isEmpty())
        stopReconnecting();
}

void BrowsingSession::stopReconnecting()
{
    m_reconnectTimer.stop();
    m_reconnectAttempt = 0;
    m_reconnectAttempting = false;
}

void BrowsingSession::followOutage(const LoadStatus &status)
{
    if (status.state == LoadStatus::State::Loading)
        return;
    m_reconnectAttempting = false;
    if (!isOutage(status) || m_reconnectDelays.isEmpty()) {
        stopReconnecting();
        return;
    }
    const qsizetype step = std::min(m_reconnectAttempt, m_reconnectDelays.size() - 1);
    ++m_reconnectAttempt;
    m_reconnectTimer.start(m_reconnectDelays.at(step));
}

void BrowsingSession::setTypingDelays(std::chrono::milliseconds pause,
                                      std::chrono::milliseconds settle)
{
    m_typingTimer.setInterval(pause);
    m_settleTimer.setInterval(settle);
}

bool BrowsingSession::speaksProtocol2() const
{
    return m_categories->speaksProtocol2();
}

Listing BrowsingSession::shaped(Listing listing, bool withinScope) const
{
    if (!speaksProtocol2())
        return listing;
    if (withinScope)
        listing.scope = m_scope;
    listing.order = m_order;
    listing.pageSize = m_pageSize;
    return listing;
}

Listing BrowsingSession::searchListing(const QString &text, catalogue::SearchField field) const
{
    // A category search names its categories itself; the scope narrows words looked for
    // elsewhere.
    return shaped(Listing::search(text, field), field != catalogue::SearchField::Category);
}

void BrowsingSession::start()
{
    stopReconnecting();
    stopTyping();
    m_order = catalogue::ListingOrder::Newest;
    load({shaped(Listing::wholeCatalogue(), false), 1, PageUse::StartUp});
}

void BrowsingSession::search(const QString &text, catalogue::SearchField field)
{
    stopReconnecting();
    stopTyping();
    const Listing listing = searchListing(text, field);
    m_keepOnceFound = listing;
    load({listing, 1, PageUse::Search});
}

void BrowsingSession::searchAgain(const PastSearch &past)
{
    setScope(past.scope);
    search(past.text, past.field);
}

void BrowsingSession::typeSearch(const QString &text, catalogue::SearchField field)
{
    m_typed = searchListing(text, field);
    m_typingTimer.start();
    m_settleTimer.start();
}

void BrowsingSession::stopTyping()
{
    m_typingTimer.stop();
    m_settleTimer.stop();
}

void BrowsingSession::keepInHistoryOnceFound(const Listing &listing)
{
    if (m_shown && m_shown->listing == listing) {
        if (m_records->rowCount() > 0)
            m_history->add({listing.text, listing.field, listing.scope});
        return;
    }
    m_keepOnceFound = listing;
}

void BrowsingSession::browseCategory(const QString &searchText)
{
    stopReconnecting();
    stopTyping();
    if (speaksProtocol2())
        setScope(searchText);
    load({shaped(Listing::search(searchText, catalogue::SearchField::Category), false), 1,
          PageUse::Search});
}

void BrowsingSession::setScope(const QString &scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    Q_EMIT scopeChanged(m_scope);
}

void BrowsingSession::setOrder(catalogue::ListingOrder order)
{
    if (!speaksProtocol2() || order == m_order)
        return;
    m_order = order;
    Q_EMIT orderChanged(order);
    if (m_shown)
        reshape([order](Listing &listing) { listing.order = order; });
}

void BrowsingSession::setPageSize(qint32 size)
{
    if (size != 0)
        size = std::clamp(size, catalogue::SmallestPageSize, catalogue::LargestPageSize);
    m_pageSize = size;
    if (!speaksProtocol2() || !m_shown || m_shown->listing.pageSize == size)
        return;
    // The user stays where they were reading: the page that holds the first record on screen.
    const qint64 first = qint64(m_shown->page - 1) * recordsPerPage(m_shown->listing.pageSize);
    const auto page = static_cast<qint32>(first / recordsPerPage(size) + 1);
    reshape([size](Listing &listing) { listing.pageSize = size; }, page);
}

void BrowsingSession::reshape(const std::function<void(Listing &)> &change, qint32 page)
{
    stopReconnecting();
    Listing listing = m_shown->listing;
    change(listing);
    if (page != 1) {
        load({listing, page, PageUse::Jump});
        return;
    }
    // Page 1 of the listing in its new shape is what its start or search form asks for.
    const bool search = listing.kind == Listing::Kind::Search;
    load({listing, 1, search ? PageUse::Search : PageUse::StartUp});
}

void BrowsingSession::takeAlternative()
{
    if (const std::optional<Alternative> alternative = m_alternative)
        search(alternative->text, alternative->field);
}

void BrowsingSession::lookForAlternative()
{
    const Listing &listing = m_shown->listing;
    if (listing.kind != Listing::Kind::Search ||
        listing.field != catalogue::SearchField::Category || listing.text.trimmed().isEmpty() ||
        m_records->rowCount() > 0)
        return;
    const catalogue::SearchField field =
        speaksProtocol2() ? catalogue::SearchField::All : catalogue::SearchField::Title;
    const QString address =
        requestAddress(m_endpoint, {searchListing(listing.text, field), 1, PageUse::Search});
    m_alternativeFetch = std::make_unique<PageFetch>(*m_transfer, m_cache, address, this);
    m_alternativeFetch->setReceiver(
        this, [this, text = listing.text, field, address](const net::Transfer::Result &fetched) {
            m_alternativeFetch.reset();
            std::optional<catalogue::ResultPage> page;
            if (fetched.outcome == net::Transfer::Outcome::Ok) {
                page = catalogue::readResultPage(fetched.body);
                if (page)
                    keepAnswer(m_cache, address, fetched);
            } else if (fetched.outcome == net::Transfer::Outcome::NotModified) {
                keepAnswer(m_cache, address, fetched);
                page = cachedPage(address);
            }
            if (!page || page->records.isEmpty())
                return;
            m_alternative = Alternative{text, field, page->trailer.total};
            Q_EMIT alternativeChanged();
        });
}

void BrowsingSession::browse(const Listing &listing)
{
    stopReconnecting();
    load({listing, 1, PageUse::Search});
}

void BrowsingSession::nextPage()
{
    if (canGoForward())
        turnPage(+1, PageUse::NextPage);
}

void BrowsingSession::previousPage()
{
    if (canGoBack())
        turnPage(-1, PageUse::PreviousPage);
}

void BrowsingSession::turnPage(qint32 step, PageUse use)
{
    stopReconnecting();
    load({m_shown->listing, m_shown->page + step, use});
}

bool BrowsingSession::goToPage(qint32 page)
{
    if (!m_shown || page < 1 || (m_pageCount > 0 && page > m_pageCount))
        return false;
    stopReconnecting();
    load({m_shown->listing, page, PageUse::Jump});
    return true;
}

void BrowsingSession::firstPage()
{
    if (m_shown && m_shown->page != 1)
        goToPage(1);
}

void BrowsingSession::lastPage()
{
    if (m_shown && m_pageCount > 0 && m_shown->page != m_pageCount)
        goToPage(m_pageCount);
}

void BrowsingSession::reload()
{
    stopReconnecting();
    reloadNow();
}

void BrowsingSession::reloadNow()
{
    if (m_pending)
        return;
    // Asking for the page again is the point of a reload: a fresh copy does not stand in.
    if (m_lastUnfinished)
        load(*m_lastUnfinished, Asking::Always);
    else if (m_shown)
        load(*m_shown, Asking::Always);
}

void BrowsingSession::cancel()
{
    stopReconnecting();
    if (std::unique_ptr<PendingLoad> cancelled = takePending()) {
        m_lastUnfinished = cancelled->request;
        setStatus(LoadStatus::cancelled());
    }
}

bool BrowsingSession::canGoBack() const
{
    return m_shown && catalogue::pageButtons(m_shown->page, m_pageCount).previous;
}

bool BrowsingSession::canGoForward() const
{
    return m_shown && catalogue::pageButtons(m_shown->page, m_pageCount).next;
}

void BrowsingSession::setCurrentRecord(int position)
{
    if (position < 0 || position >= m_records->rowCount())
        position = -1;
    m_currentRecord = position;
    if (position < 0)
        m_links->clear();
    else
        m_links->setRecord(m_records->records().at(position));
    Q_EMIT currentRecordChanged(position);
}

QString BrowsingSession::linkAddress(int line) const
{
    return m_links->address(line);
}

void BrowsingSession::load(const PageRequest &request, Asking asking)
{
    // A second click on the same button while its page is on the way must not start over.
    if (m_pending && m_pending->request == request)
        return;
    const bool wasLoading = isLoading();
    m_pending.reset();
    const QString address = requestAddress(m_endpoint, request);

    // The service said its answer holds for a while: asking again would only cost a wait.
    if (const PageCache::Entry *copy = m_cache.find(address);
        copy && asking == Asking::OnlyWhenStale &&
        PageCache::isFresh(*copy, PageCache::Clock::now())) {
        if (std::optional<catalogue::ResultPage> page = cachedPage(address)) {
            if (wasLoading)
                Q_EMIT loadingChanged(false);
            show(request, std::move(*page), copy->lastId, {});
            return;
        }
    }

    // A page fetched ahead and still on its way is not asked for a second time.
    std::unique_ptr<PageFetch> fetch = m_prefetcher->take(address);
    if (!fetch)
        fetch = std::make_unique<PageFetch>(*m_transfer, m_cache, address, this);
    fetch->setReceiver(this, [this](const net::Transfer::Result &fetched) { finishLoad(fetched); });
    m_pending = std::make_unique<PendingLoad>(PendingLoad{std::move(fetch), request});
    if (!wasLoading)
        Q_EMIT loadingChanged(true);
    setStatus(LoadStatus::loading());
}

void BrowsingSession::finishLoad(const net::Transfer::Result &fetched)
{
    const std::unique_ptr<PendingLoad> finished = takePending();
    const QString &address = finished->fetch->address();
    if (fetched.outcome == net::Transfer::Outcome::NotModified) {
        keepAnswer(m_cache, address, fetched);
        if (std::optional<catalogue::ResultPage> page = cachedPage(address)) {
            show(finished->request, std::move(*page), m_cache.find(address)->lastId, {});
            return;
        }
        // The copy went while the question was on its way: ask for the whole page.
        m_cache.remove(address);
        load(finished->request);
        return;
    }
    if (fetched.outcome != net::Transfer::Outcome::Ok) {
        const FailureReason reason = reasonOf(fetched.outcome);
        const int httpStatus = reason == FailureReason::HttpStatus ? fetched.httpStatus : 0;
        if (serviceOutOfReach(fetched)) {
            if (std::optional<catalogue::ResultPage> page = cachedPage(address)) {
                const PageCache::Entry *copy = m_cache.find(address);
                show(finished->request, std::move(*page), copy->lastId, copy->receivedAt, reason,
                     httpStatus);
                return;
            }
        }
        fail(finished->request, LoadStatus::failed(reason, httpStatus));
        return;
    }
    std::optional<catalogue::ResultPage> page = catalogue::readResultPage(fetched.body);
    if (!page) {
        fail(finished->request, LoadStatus::failed(FailureReason::NotACataloguePage));
        return;
    }
    keepAnswer(m_cache, address, fetched);
    show(finished->request, std::move(*page), lastIdOf(fetched), {});
}

std::optional<catalogue::ResultPage> BrowsingSession::cachedPage(const QString &address)
{
    const PageCache::Entry *copy = m_cache.find(address);
    if (!copy)
        return std::nullopt;
    return catalogue::readResultPage(copy->body);
}

void BrowsingSession::show(const PageRequest &request, catalogue::ResultPage page,
                           std::optional<qint64> lastId, QDateTime savedAt, FailureReason reason,
                           int httpStatus)
{
    // The listing shrank under the user (an import, an F5 on its last page): its last page is
    // the nearest there is. Asked once, so a listing that keeps shrinking cannot go round.
    if (page.records.isEmpty() && page.trailer.pageCount > 0 &&
        request.page > page.trailer.pageCount && request.use != PageUse::PastTheEnd) {
        load({request.listing, page.trailer.pageCount, PageUse::PastTheEnd});
        return;
    }
    const bool newListing = !m_shown || m_shown->listing != request.listing;
    if (newListing) {
        // What was fetched ahead for another listing is of no use any more.
        m_prefetcher->clear();
        m_alternativeFetch.reset();
        if (m_alternative) {
            m_alternative.reset();
            Q_EMIT alternativeChanged();
        }
        // A filter typed for one listing's rows would silently hide another's.
        m_filter->setText(QString());
    }
    m_lastUnfinished.reset();
    m_shown = request;
    m_shownLastId = lastId;
    m_total = page.trailer.total;
    m_pageCount = page.trailer.pageCount;
    m_records->setRecords(std::move(page.records));
    // The fetches ahead are background work and must not delay what the user sees.
    if (m_prefetching)
        m_fetchAheadTimer.start();
    // The old current record is gone with its page; a view offers the next one.
    setCurrentRecord(-1);
    setStatus(savedAt.isValid()
                  ? LoadStatus::saved(m_shown->use, m_total, savedAt, reason, httpStatus)
                  : LoadStatus::shown(m_shown->use, m_total));
    if (m_keepOnceFound && *m_keepOnceFound == request.listing) {
        if (!m_records->records().isEmpty())
            m_history->add({request.listing.text, request.listing.field, request.listing.scope});
        m_keepOnceFound.reset();
    }
    // A page is a sign the service is there: a question it missed is asked again.
    m_categories->learnAgainAfterFailure();
    if (newListing) {
        lookForAlternative();
        countCategories();
        Q_EMIT listingChanged();
    }
    Q_EMIT pageChanged();
    Q_EMIT loadFinished(true);
}

void BrowsingSession::countCategories()
{
    if (!speaksProtocol2())
        return;
    const Listing &listing = m_shown->listing;
    if (!listing.text.trimmed().isEmpty() || !listing.scope.isEmpty())
        m_categories->countMatches(listing.text, listing.field, listing.scope);
    else if (m_categories->answer().matches)
        m_categories->learn();
}

void BrowsingSession::prefetchNeighbours()
{
    if (!m_prefetching)
        return;
    QStringList neighbours;
    // The next page is where a reader goes; a stale copy of it is asked about again.
    if (canGoForward()) {
        const QString next =
            requestAddress(m_endpoint, {m_shown->listing, m_shown->page + 1, PageUse::NextPage});
        const PageCache::Entry *copy = m_cache.find(next);
        if (!copy || !PageCache::isFresh(*copy, PageCache::Clock::now()))
            neighbours.append(next);
    }
    // The previous page was usually on screen a moment ago; only a page reached otherwise
    // (a saved copy, a reload far into a listing) lacks it.
    if (canGoBack()) {
        const QString previous = requestAddress(
            m_endpoint, {m_shown->listing, m_shown->page - 1, PageUse::PreviousPage});
        if (!m_cache.contains(previous))
            neighbours.append(previous);
    }
    m_prefetcher->plan(std::move(neighbours));
}

void BrowsingSession::fail(const PageRequest &request, LoadStatus status)
{
    m_lastUnfinished = request;
    setStatus(std::move(status));
    Q_EMIT loadFinished(false);
}

void BrowsingSession::setStatus(LoadStatus status)
{
    m_status = std::move(status);
    followOutage(m_status);
    Q_EMIT statusChanged(m_status);
}

std::unique_ptr<BrowsingSession::PendingLoad> BrowsingSession::takePending()
{
    std::unique_ptr<PendingLoad> taken = std::move(m_pending);
    if (taken)
        Q_EMIT loadingChanged(false);
    return taken;
}

} // namespace session
