#include "session/searchhistorymodel.h"

namespace session {

void SearchHistoryModel::setEntries(const QList<PastSearch> &entries)
{
    rebuild(SearchHistory(entries));
}

void SearchHistoryModel::add(const PastSearch &search)
{
    SearchHistory history = m_history;
    history.add(search);
    rebuild(std::move(history));
}

void SearchHistoryModel::clear()
{
    rebuild({});
}

std::optional<catalogue::SearchField> SearchHistoryModel::lastFieldOf(const QString &text) const
{
    for (const PastSearch &line : m_lines) {
        if (line.text == text)
            return line.field;
    }
    return std::nullopt;
}

int SearchHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

QVariant SearchHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PastSearch &line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return line.text;
    case FieldRole:
        return static_cast<int>(line.field);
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
    m_lines.clear();
    for (const PastSearch &past : m_history.entries()) {
        const bool seen =
            std::any_of(m_lines.cbegin(), m_lines.cend(),
                        [&](const PastSearch &line) { return line.text == past.text; });
        if (!seen)
            m_lines.append(past);
    }
    endResetModel();
}

} // namespace session
