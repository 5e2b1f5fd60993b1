/*
 * Passes the records through unchanged, except that one flagged by NewRole gets a bold font.
 */
#include "newrecordsbold.h"

#include "catalogue/recordmodel.h"

#include <QFont>

namespace app {

QVariant NewRecordsInBold::data(const QModelIndex &index, int role) const
{
    if (role == Qt::FontRole &&
        QIdentityProxyModel::data(index, catalogue::RecordModel::NewRole).toBool()) {
        // Only the weight is set, so the view's own family and size still apply.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace app
