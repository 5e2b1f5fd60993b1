#pragma once

#include "session/searchhistory.h"

#include <QAbstractListModel>

#include <optional>

namespace session {

// The searches the user typed, as a list for a completer: one line per distinct text, most
// recent first, whichever field it last looked in (under FieldRole). The rules of what is kept
// are SearchHistory's.
class SearchHistoryModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchHistoryModel)

public:
    enum Role {
        // The field the text was last searched in (catalogue::SearchField as int).
        FieldRole = Qt::UserRole + 1,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // Every search as kept, most recent first, with the same and the other field apart.
    const QList<PastSearch> &entries() const { return m_history.entries(); }
    // Replaces the history with `entries` as they were kept (see SearchHistory).
    void setEntries(const QList<PastSearch> &entries);
    void add(const PastSearch &search);
    void clear();
    // The field `text` was last searched in; nothing when it was never searched.
    std::optional<catalogue::SearchField> lastFieldOf(const QString &text) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    void rebuild(SearchHistory history);

    SearchHistory m_history;
    QList<PastSearch> m_lines; // the first entry of each distinct text
};

} // namespace session
