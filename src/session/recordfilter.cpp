/*
 * Decides which rows of the record model the filter text lets through, and signals when that may
 * have changed. It holds no rows itself and asks the model each time.
 */
#include "session/recordfilter.h"

#include "catalogue/recordmodel.h"

namespace session {

RecordFilter::RecordFilter(const catalogue::RecordModel *records, QObject *parent)
    : QObject(parent)
    , m_records(records)
{
    // New records can change what an active filter shows, though its text is the same.
    connect(m_records, &QAbstractItemModel::modelReset, this, [this] {
        if (isActive())
            Q_EMIT changed();
    });
}

void RecordFilter::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Read before the text changes, so that switching the filter off is signalled too.
    const bool wasActive = isActive();
    m_text = text;
    m_folded = catalogue::foldedForMatching(text);
    if (wasActive || isActive())
        Q_EMIT changed();
}

bool RecordFilter::accepts(int row) const
{
    return !isActive() || m_records->matches(row, m_folded);
}

int RecordFilter::shownCount() const
{
    const int rows = recordCount();
    if (!isActive())
        return rows;
    // Tests every row at each call, so the cost grows with the page.
    int shown = 0;
    for (int row = 0; row < rows; ++row)
        shown += m_records->matches(row, m_folded) ? 1 : 0;
    return shown;
}

int RecordFilter::recordCount() const
{
    return m_records->rowCount();
}

} // namespace session
