#include "session/browsingsession.h"

#include "catalogue/downloadlinkmodel.h"
#include "catalogue/pagebuttons.h"
#include "catalogue/recordmodel.h"
#include "catalogue/resultpage.h"

#include <QPointer>

namespace session {

namespace {

FailureReason reasonOf(platform::Transfer::Outcome outcome)
{
    switch (outcome) {
    case platform::Transfer::Outcome::HttpError:
        return FailureReason::HttpStatus;
    case platform::Transfer::Outcome::TimedOut:
        return FailureReason::TimedOut;
    case platform::Transfer::Outcome::TooLarge:
        return FailureReason::TooLarge;
    case platform::Transfer::Outcome::Ok:
    case platform::Transfer::Outcome::ConnectionFailed:
        break;
    }
    return FailureReason::Unreachable;
}

} // namespace

// The one load in flight. Letting go of it aborts the fetch, whose answer is then never seen.
struct BrowsingSession::PendingLoad
{
    PendingLoad(platform::TransferJob *job, PageRequest request)
        : job(job)
        , request(std::move(request))
    {
    }
    ~PendingLoad()
    {
        if (job)
            job->abort();
    }
    Q_DISABLE_COPY_MOVE(PendingLoad)

    QPointer<platform::TransferJob> job;
    PageRequest request;
};

BrowsingSession::BrowsingSession(catalogue::Endpoint endpoint, QObject *parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_transfer(new platform::Transfer(this))
    , m_records(new catalogue::RecordModel(this))
    , m_links(new catalogue::DownloadLinkModel(this))
{
}

BrowsingSession::~BrowsingSession() = default;

void BrowsingSession::start()
{
    load({Listing::wholeCatalogue(), 1, PageUse::StartUp});
}

void BrowsingSession::search(const QString &text, catalogue::SearchField field)
{
    load({Listing::search(text, field), 1, PageUse::Search});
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
    load({m_shown->listing, m_shown->page + step, use});
}

void BrowsingSession::reload()
{
    if (m_pending)
        return;
    if (m_lastUnfinished)
        load(*m_lastUnfinished);
    else if (m_shown)
        load(*m_shown);
}

void BrowsingSession::cancel()
{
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
        m_links->setDownloadField(m_records->records().at(position).DownloadField());
    Q_EMIT currentRecordChanged(position);
}

QString BrowsingSession::linkAddress(int line) const
{
    return m_links->address(line);
}

void BrowsingSession::load(const PageRequest &request)
{
    // A second click on the same button while its page is on the way must not start over.
    if (m_pending && m_pending->request == request)
        return;
    const bool wasLoading = isLoading();
    m_pending.reset();
    platform::TransferJob *job =
        m_transfer->OpenURL(QUrl(requestAddress(m_endpoint, request)), this);
    m_pending = std::make_unique<PendingLoad>(job, request);
    connect(job, &platform::TransferJob::finished, this, &BrowsingSession::finishLoad);
    if (!wasLoading)
        Q_EMIT loadingChanged(true);
    setStatus(LoadStatus::loading());
}

void BrowsingSession::finishLoad(const platform::Transfer::Result &fetched)
{
    const std::unique_ptr<PendingLoad> finished = takePending();
    if (fetched.outcome != platform::Transfer::Outcome::Ok) {
        const FailureReason reason = reasonOf(fetched.outcome);
        fail(finished->request,
             LoadStatus::failed(reason,
                                reason == FailureReason::HttpStatus ? fetched.httpStatus : 0));
        return;
    }
    std::optional<catalogue::ResultPage> page = catalogue::readResultPage(fetched.body);
    if (!page) {
        fail(finished->request, LoadStatus::failed(FailureReason::NotACataloguePage));
        return;
    }
    m_lastUnfinished.reset();
    m_shown = finished->request;
    m_total = page->trailer.total;
    m_pageCount = page->trailer.pageCount;
    m_records->setRecords(std::move(page->records));
    // The old current record is gone with its page; a view offers the next one.
    setCurrentRecord(-1);
    setStatus(LoadStatus::shown(m_shown->use, m_total));
    Q_EMIT pageChanged();
    Q_EMIT loadFinished(true);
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
