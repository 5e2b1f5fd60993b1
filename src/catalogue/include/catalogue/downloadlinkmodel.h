#pragma once

#include "catalogue/downloadfield.h"
#include "catalogue/linktarget.h"
#include "catalogue/resultpage.h"

#include <QAbstractListModel>

namespace catalogue {

// One record's labelled links as a list: a line per entry in field order, its label and what
// sets its address apart from the others (catalogue::distinguishingText) as the text shown, its
// address under AddressRole and as the tool tip. A thunder link's address is the one it wraps
// (catalogue::resolveLink), with the link as sent in the tool tip too. Line i is always entry i
// of the field, so a line's number is all a view needs to pass back. Lines can be dragged out to
// another program as plain text and, where a URL holds the address as written, as a URI list;
// addresses that are never handed to the desktop (local files, scripts) are left out.
class DownloadLinkModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadLinkModel)

public:
    enum Role {
        // The address handed to the desktop (QString): the one a thunder link wraps, any other
        // exactly as the service sent it.
        AddressRole = Qt::UserRole + 1,
    };
    // What the record's download field held.
    enum class FieldState {
        NoRecord,   // no record is chosen
        Empty,      // the field is empty
        Unreadable, // text in which no link could be read
        Links,
    };
    Q_ENUM(Role)
    Q_ENUM(FieldState)

    using QAbstractListModel::QAbstractListModel;

    // Replaces every line with the entries of `record`'s download field: one reset, even when
    // the lines are the same, so that a view's selection never outlives the record it was made
    // in.
    void setRecord(const CatalogueRecord &record);
    void clear();

    // The record whose links these are; a default one when none is.
    const CatalogueRecord &record() const { return m_record; }
    FieldState fieldState() const;
    const QList<DownloadEntry> &entries() const { return m_entries; }
    // The address of `line` as it is opened and copied, or nothing when there is no such line.
    QString address(int line) const;
    const LinkTarget &target(int line) const { return m_targets.at(line); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;

private:
    CatalogueRecord m_record;
    bool m_hasRecord = false;
    QList<DownloadEntry> m_entries;
    // Entry i's target, kept beside it.
    QList<LinkTarget> m_targets;
};

} // namespace catalogue
