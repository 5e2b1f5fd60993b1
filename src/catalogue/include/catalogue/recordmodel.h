#pragma once

#include "catalogue/resultpage.h"

#include <QAbstractTableModel>
#include <QList>

namespace catalogue {

// The records of the page on show, in the order the service sent them, as a table for the
// result list: one row per record; the columns are the fields a person reads (the download
// field and the id are not columns, they are reached through DownloadFieldRole and IdRole).
// Read-only: a page is replaced as a whole. Rows are only ever in page order; sorting is the
// view's business, and a row's number is its position in the page.
class RecordModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordModel)

public:
    enum Column { CategoryColumn, TitleColumn, RemarkColumn, UpdateTimeColumn };
    static constexpr int ColumnCount = UpdateTimeColumn + 1;

    enum Role {
        // The record's download field, whatever the column (QString).
        DownloadFieldRole = Qt::UserRole + 1,
        // The record's 0-based position in the page as the service sent it (int).
        PagePositionRole,
        // What the column sorts by: the update time as a number of the form yyyyMMddhhmmss
        // (qlonglong) when it reads as a date, the cell's text otherwise.
        SortRole,
        // The record's id as the service sent it, whatever the column (QString).
        IdRole,
        // Whether the record is new to the user (bool): see markNewAbove.
        NewRole,
    };
    Q_ENUM(Role)

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row with `records`, in their order: one reset for the whole page.
    void setRecords(QList<CatalogueRecord> records);

    // Marks the records whose id is above `id` as new to the user (NewRole, and described so
    // to a screen reader), until the records change; nothing: none is new.
    void markNewAbove(std::optional<qint64> id);
    const QList<CatalogueRecord> &records() const { return m_records; }

    // Whether the record at `row` has `foldedText` (made by foldedForMatching) in its title,
    // remark or category. Each record's fields are folded once, on the first question after
    // the records change, so a filter typed letter by letter costs a substring search per row.
    bool matches(int row, const QString &foldedText) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The columns' names in the interface language.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void forgetFoldedTexts() { m_foldedTexts.clear(); }
    bool isNew(const CatalogueRecord &record) const;

    QList<CatalogueRecord> m_records;
    std::optional<qint64> m_newAbove;
    // Per row: category, title and remark folded, one per line; empty until first asked for.
    mutable QStringList m_foldedTexts;
};

// `text` as a filter compares it: compatibility forms as their plain ones (full-width Latin
// letters and digits as half-width, for instance) and letter case folded away.
QString foldedForMatching(QStringView text);

// The update time "yyyy-M-d[ h:m[:s]]" (any non-digits between the numbers) as the number
// yyyyMMddhhmmss, which orders as the dates do; nothing when the text is not such a date.
std::optional<qint64> updateTimeSortValue(QStringView text);

} // namespace catalogue
