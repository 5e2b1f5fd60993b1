/*
 * Asks the service for its categories, one request at a time, and offers the last good answer as a
 * flat list model. Both learn() and countMatches() go through ask(), which drops a request still
 * running, and every result ends in receive(). There the state leaves Asking, the rows are
 * replaced and the protocol number is settled, in that order, before answered() tells listeners
 * how it went. A failed answer leaves the earlier rows in place.
 */
#include "session/servicecategories.h"

#include "net/transfer.h"

#include <QCoreApplication>

namespace session {

ServiceCategories::ServiceCategories(net::Transfer &transfer, catalogue::Endpoint endpoint,
                                     QObject *parent)
    : QAbstractListModel(parent)
    , m_transfer(transfer)
    , m_endpoint(std::move(endpoint))
{
}

ServiceCategories::~ServiceCategories()
{
    if (m_job)
        m_job->abort();
}

void ServiceCategories::learn()
{
    m_state = State::Asking;
    ask(catalogue::CategoriesRequest(m_endpoint));
}

void ServiceCategories::learnAgainAfterFailure()
{
    // Failed means the service was out of reach. One that did answer, even with a 404, is Learnt
    // and is not asked again here.
    if (m_state == State::Failed)
        learn();
}

void ServiceCategories::countMatches(const QString &text, catalogue::SearchField field,
                                     const QString &scope)
{
    if (speaksProtocol2())
        ask(catalogue::CategoriesRequest(m_endpoint, text, field, scope));
}

void ServiceCategories::ask(const QString &address)
{
    // Without this, the answer to an older search text could come in after the newer one and
    // replace its counts.
    if (m_job)
        m_job->abort();
    m_job = m_transfer.OpenURL(QUrl(address), this);
    connect(m_job, &net::TransferJob::finished, this,
            [this](const net::Transfer::Result &result) { receive(result); });
}

void ServiceCategories::receive(const net::Transfer::Result &result)
{
    using Outcome = net::Transfer::Outcome;
    // A 503 counts as out of reach and leaves the protocol as it was; a 404 is an answer, and
    // settles it at 1.
    const bool outOfReach = result.outcome == Outcome::ConnectionFailed ||
                            result.outcome == Outcome::TimedOut ||
                            (result.outcome == Outcome::HttpError && result.httpStatus >= 500);
    // A result that arrives in another state, such as one for counts asked for later, leaves
    // Learnt or Failed as it stands.
    if (m_state == State::Asking)
        m_state = outOfReach ? State::Failed : State::Learnt;
    std::optional<catalogue::CategoriesAnswer> answer =
        result.outcome == Outcome::Ok ? catalogue::readCategoriesAnswer(result.body) : std::nullopt;
    // A service that was not there to answer says nothing about its protocol; one that
    // answered anything but protocol 2 or later is asked in the seed's forms.
    if (!answer || answer->protocol < 2) {
        if (!outOfReach)
            setProtocol(1);
        Q_EMIT answered(false);
        return;
    }
    beginResetModel();
    m_answer = std::move(*answer);
    endResetModel();
    // Comes after the reset, so whoever reacts to protocolChanged already finds the new rows.
    setProtocol(m_answer.protocol);
    Q_EMIT answered(true);
}

void ServiceCategories::setProtocol(int protocol)
{
    if (protocol == m_protocol)
        return;
    m_protocol = protocol;
    Q_EMIT protocolChanged(protocol);
}

int ServiceCategories::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_answer.categories.size());
}

QVariant ServiceCategories::data(const QModelIndex &index, int role) const
{
    // Lets through only rows that exist, which at() below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const catalogue::CategoryCount &category = m_answer.categories.at(index.row());
    // No count and a count of zero differ: with 12 records, a category without a match reads 0 /
    // 12, while one not searched shows just 12.
    switch (role) {
    case Qt::DisplayRole:
        //: A category with the records a search matches in it, and all it holds.
        return category.matches
                   ? QCoreApplication::translate("session::ServiceCategories", "%1（%2 / %3）")
                         .arg(category.name)
                         .arg(*category.matches)
                         .arg(category.records)
                   //: A category with the records it holds.
                   : QCoreApplication::translate("session::ServiceCategories", "%1（%2）")
                         .arg(category.name)
                         .arg(category.records);
    case Qt::EditRole:
    case NameRole:
        return category.name;
    case RecordsRole:
        return category.records;
    case MatchesRole:
        return category.matches ? QVariant(*category.matches) : QVariant();
    default:
        return {};
    }
}

} // namespace session
