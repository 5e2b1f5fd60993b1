#pragma once

#include "session/openedrecords.h"

#include <QIdentityProxyModel>

#include <optional>

namespace app {

// The page's records as the results list shows them: as the records model has them, with the
// title of a record whose links were opened marked by a sign, a tool tip and an accessible
// description (so a screen reader says it too), and a record that fetches a file opened under
// another title marked as such. The marks follow the memory as it changes.
class OpenedMarks final : public QIdentityProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpenedMarks)

public:
    // `records` (a catalogue::RecordModel) and `opened` are not owned.
    OpenedMarks(QAbstractItemModel *records, const session::OpenedRecords *opened,
                QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    // Where the record in `row` stands.
    session::OpenedMark markOf(int row) const;

private:
    void forgetMarks();

    const session::OpenedRecords *m_opened;
    // Each row's mark, worked out when first asked for: the links of a row are read only once
    // it is shown.
    mutable QList<std::optional<session::OpenedMark>> m_marks;
};

// What `mark` says, in a sentence; empty for none.
QString openedMarkText(const session::OpenedMark &mark);

} // namespace app
