#pragma once

#include <QIdentityProxyModel>

namespace app {

// The records as the list shows them: those new to the user (RecordModel::NewRole) in bold.
class NewRecordsInBold final : public QIdentityProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewRecordsInBold)

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override;
};

} // namespace app
