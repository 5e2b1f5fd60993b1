#include "catalogue/downloadlinkmodel.h"

#include "catalogue/linkaddress.h"
#include "encoding/bidicontrols.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace catalogue {

void DownloadLinkModel::setRecord(const CatalogueRecord &record)
{
    beginResetModel();
    m_record = record;
    m_hasRecord = true;
    m_entries = readDownloadField(record.DownloadField());
    m_targets.clear();
    m_targets.reserve(m_entries.size());
    for (const DownloadEntry &entry : std::as_const(m_entries))
        m_targets.append(resolveLink(entry.address));
    endResetModel();
}

void DownloadLinkModel::clear()
{
    beginResetModel();
    m_record = {};
    m_hasRecord = false;
    m_entries.clear();
    m_targets.clear();
    endResetModel();
}

DownloadLinkModel::FieldState DownloadLinkModel::fieldState() const
{
    if (!m_hasRecord)
        return FieldState::NoRecord;
    if (!m_entries.isEmpty())
        return FieldState::Links;
    return m_record.DownloadField().isEmpty() ? FieldState::Empty : FieldState::Unreadable;
}

QString DownloadLinkModel::address(int line) const
{
    return line >= 0 && line < m_targets.size() ? m_targets.at(line).address : QString();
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
    const LinkTarget &target = m_targets.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // Ten lines labelled alike must still be told apart at a glance; controls that would
        // turn the text around are shown as marks.
        const QString apart = distinguishingText(target.address);
        return encoding::withBidiControlsShown(
            entry.label.isEmpty() ? apart : QString(entry.label + u"  ·  "_s + apart));
    }
    // Copied and opened as stored.
    case AddressRole:
        return target.address;
    case Qt::ToolTipRole:
    // A screen reader reads the label, then where it leads.
    case Qt::AccessibleDescriptionRole:
        if (target.problem != LinkProblem::None)
            return encoding::withBidiControlsShown(
                QString(target.address + u'\n' + linkProblemText(target.problem)));
        return encoding::withBidiControlsShown(
            target.isUnwrapped() ? QString(target.address + u'\n' + target.original)
                                 : target.address);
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

Qt::ItemFlags DownloadLinkModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList DownloadLinkModel::mimeTypes() const
{
    return {u"text/uri-list"_s, u"text/plain"_s};
}

QMimeData *DownloadLinkModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> lines;
    for (const QModelIndex &index : indexes) {
        if (checkIndex(index, CheckIndexOption::IndexIsValid))
            lines.append(index.row());
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QStringList addresses;
    for (int line : std::as_const(lines)) {
        const LinkTarget &target = m_targets.at(line);
        const QString &address = target.address;
        if (target.problem == LinkProblem::None &&
            linkHandling(QStringView(address)) != LinkHandling::Refuse)
            addresses.append(address);
    }
    if (addresses.isEmpty())
        return nullptr;
    // The text carries every address as written. The URI list only those a URL keeps as
    // written: QUrl rejects or lower-cases the case-sensitive payload some download schemes
    // carry where a host name goes ("thunder://QUFo..."), and a changed address is a wrong one.
    QList<QUrl> urls;
    for (const QString &address : std::as_const(addresses)) {
        const QUrl url(address, QUrl::StrictMode);
        if (url.isValid() && url.toString() == address)
            urls.append(url);
    }
    auto *data = new QMimeData;
    data->setUrls(urls);
    data->setText(addresses.join(u'\n'));
    return data;
}

} // namespace catalogue
