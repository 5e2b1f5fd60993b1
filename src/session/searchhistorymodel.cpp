/*
 * Offers the search history as a flat list for views and completers. Every change, whether a new
 * search, a new list or a clearing, goes through rebuild(), which swaps the whole history within a
 * model reset.
 */
#include "session/searchhistorymodel.h"

#include "session/statustext.h"

namespace session {

void SearchHistoryModel::setEntries(const QList<PastSearch> &entries)
{
    rebuild(SearchHistory(entries));
}

void SearchHistoryModel::add(const PastSearch &search)
{
    // Works on a copy, since the model's own history may change only between the begin and end of
    // a reset.
    SearchHistory history = m_history;
    history.add(search);
    rebuild(std::move(history));
}

void SearchHistoryModel::clear()
{
    rebuild({});
}

PastSearch SearchHistoryModel::searchAt(const QModelIndex &line)
{
    // Read through the roles, not from m_history, so an index of a proxy model works as well.
    return {line.data(Qt::EditRole).toString(),
            static_cast<catalogue::SearchField>(line.data(FieldRole).toInt()),
            line.data(ScopeRole).toString()};
}

int SearchHistoryModel::rowCount(const QModelIndex &parent) const
{
    // Lines have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_history.entries().size());
}

QVariant SearchHistoryModel::data(const QModelIndex &index, int role) const
{
    // Also refuses a row past the end, which keeps at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PastSearch &line = m_history.entries().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return pastSearchText(line);
    case Qt::EditRole:
        return line.text;
    case FieldRole:
        // Passed as an int because searchAt() reads it back with toInt().
        return static_cast<int>(line.field);
    case ScopeRole:
        return line.scope;
    default:
        return {};
    }
}

void SearchHistoryModel::rebuild(SearchHistory history)
{
    // A handful of lines: a reset is cheaper to reason about than moves, and a completer's popup
    // follows either.
    beginResetModel();
    m_history = std::move(history);
    endResetModel();
}

} // namespace session
