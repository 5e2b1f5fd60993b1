#pragma once

#include "catalogue/categoriesanswer.h"
#include "catalogue/requests.h"
#include "net/transfer.h"

#include <QAbstractListModel>
#include <QPointer>

namespace session {

// The categories the service holds, as its categories answer gives them: each with its record
// count and, while a search is on screen, how many of its records the search matches. It is
// also where the client learns which protocol the service speaks: 1 until the answer says
// otherwise, and 1 again when the answer cannot be had (a seed service has none).
//
// One question at a time: a new one replaces the one on its way, whose answer is never seen.
class ServiceCategories final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceCategories)

public:
    enum Role {
        NameRole = Qt::UserRole + 1, // the category's text, as a search and a scope take it
        RecordsRole,                 // qint64
        MatchesRole,                 // qint64, or nothing when no search is counted
    };
    Q_ENUM(Role)

    ServiceCategories(net::Transfer &transfer, catalogue::Endpoint endpoint,
                      QObject *parent = nullptr);
    ~ServiceCategories() override;

    // Asks for the counts of the whole catalogue; the protocol is learnt from the answer.
    void learn();
    // Asks again when the last question to learn went unanswered because the service was out
    // of reach; the session calls it once a page has come.
    void learnAgainAfterFailure();
    // Asks how many records of each category the search matches; a search without words or
    // scope asks for the counts alone. Only a service of protocol 2 is asked.
    void countMatches(const QString &text, catalogue::SearchField field, const QString &scope);

    int protocol() const { return m_protocol; }
    bool speaksProtocol2() const { return m_protocol >= 2; }
    const catalogue::CategoriesAnswer &answer() const { return m_answer; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    void protocolChanged(int protocol);
    // A question ended: `ok` when its answer is in the model, otherwise the service sent none
    // of the new protocol (or was not there to).
    void answered(bool ok);

private:
    void ask(const QString &address);
    enum class State { NotAsked, Asking, Failed, Learnt };

    void receive(const net::Transfer::Result &result);
    void setProtocol(int protocol);

    net::Transfer &m_transfer;
    catalogue::Endpoint m_endpoint;
    QPointer<net::TransferJob> m_job;
    State m_state = State::NotAsked;
    int m_protocol = 1;
    catalogue::CategoriesAnswer m_answer;
};

} // namespace session
