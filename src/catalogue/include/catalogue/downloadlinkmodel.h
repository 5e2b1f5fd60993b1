#pragma once

#include "catalogue/downloadfield.h"

#include <QAbstractListModel>

namespace catalogue {

// One record's labelled links as a list: a line per entry in field order, its label as the text
// shown and its address under AddressRole. Line i is always entry i of the field, so a line's
// number is all a view needs to pass back.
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

private:
    QList<DownloadEntry> m_entries;
};

} // namespace catalogue
