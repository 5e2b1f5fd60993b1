#pragma once

#include "catalogue/downloadfield.h"

#include <QAbstractListModel>

namespace catalogue {

// One record's labelled links as a list: a line per entry in field order, its label as the text
// shown and its address under AddressRole and as the tool tip. Line i is always entry i of the
// field, so a line's number is all a view needs to pass back. Lines can be dragged out to
// another program as plain text and, where a URL holds the address as written, as a URI list;
// addresses that are never handed to the desktop (local files, scripts) are left out.
class DownloadLinkModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadLinkModel)

public:
    enum Role {
        // The address handed to the desktop, exactly as the service sent it (QString).
        AddressRole = Qt::UserRole + 1,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // Replaces every line with the entries of `field`: one reset, even when the lines are the
    // same, so that a view's selection never outlives the record it was made in.
    void setDownloadField(QStringView field);
    void clear();

    const QList<DownloadEntry> &entries() const { return m_entries; }
    // The address of `line`, or nothing when there is no such line.
    QString address(int line) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    QList<DownloadEntry> m_entries;
};

} // namespace catalogue
