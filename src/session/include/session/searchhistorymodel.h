#pragma once

#include "session/searchhistory.h"

#include <QAbstractListModel>

namespace session {

// The searches the user ran, as a list for a completer: one line per search, most recent
// first. A line shows its text with the field (and scope) it was run in; the completer matches
// and inserts the text alone (EditRole). The rules of what is kept are SearchHistory's.
class SearchHistoryModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchHistoryModel)

public:
    enum Role {
        FieldRole = Qt::UserRole + 1, // catalogue::SearchField as int
        ScopeRole,                    // the scope's text, empty for none
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // Every search as kept, most recent first.
    const QList<PastSearch> &entries() const { return m_history.entries(); }
    // Replaces the history with `entries` as they were kept (see SearchHistory).
    void setEntries(const QList<PastSearch> &entries);
    void add(const PastSearch &search);
    void clear();
    // The search a line of this model (or of a proxy over it) stands for.
    static PastSearch searchAt(const QModelIndex &line);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void rebuild(SearchHistory history);

    SearchHistory m_history;
};

} // namespace session
