#include "catalogue/downloadlinkmodel.h"

namespace catalogue {

void DownloadLinkModel::setDownloadField(QStringView field)
{
    beginResetModel();
    m_entries = readDownloadField(field);
    endResetModel();
}

void DownloadLinkModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

QString DownloadLinkModel::address(int line) const
{
    return line >= 0 && line < m_entries.size() ? m_entries.at(line).address : QString();
}

int DownloadLinkModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant DownloadLinkModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DownloadEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.label;
    case AddressRole:
        return entry.address;
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadLinkModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(AddressRole, "address");
    return names;
}

} // namespace catalogue
