#include "catalogue/recordmodel.h"

#include "encoding/bidicontrols.h"

#include <QCoreApplication>

#include <array>

using namespace Qt::StringLiterals;

namespace catalogue {

namespace {

using Field = CatalogueRecord::Field;

constexpr std::array<Field, RecordModel::ColumnCount> columnFields{
    Field::Category, Field::Title, Field::Remark, Field::UpdateTime};

// The columns' headers, translated when asked for (the interface language is set after the
// model may exist).
constexpr std::array<const char *, RecordModel::ColumnCount> columnHeaders{
    QT_TRANSLATE_NOOP("catalogue::RecordModel", "分类"),
    QT_TRANSLATE_NOOP("catalogue::RecordModel", "标题"),
    QT_TRANSLATE_NOOP("catalogue::RecordModel", "备注"),
    QT_TRANSLATE_NOOP("catalogue::RecordModel", "更新时间"),
};

} // namespace

std::optional<qint64> updateTimeSortValue(QStringView text)
{
    // Year, month, day, hour, minute, second; the first three must be there.
    std::array<int, 6> parts{};
    int count = 0;
    qsizetype i = 0;
    while (i < text.size() && count < 6) {
        if (!text[i].isDigit()) {
            ++i;
            continue;
        }
        qint64 value = 0;
        int digits = 0;
        for (; i < text.size() && text[i].isDigit(); ++i, ++digits) {
            if (digits < 4)
                value = value * 10 + text[i].digitValue();
        }
        if (digits > 4)
            return std::nullopt;
        parts[count++] = static_cast<int>(value);
    }
    constexpr std::array<int, 6> upper{9999, 12, 31, 23, 59, 60};
    if (count < 3 || parts[1] < 1 || parts[2] < 1)
        return std::nullopt;
    qint64 key = 0;
    for (int p = 0; p < 6; ++p) {
        if (parts[p] > upper[p])
            return std::nullopt;
        key = key * (p == 0 ? 1 : 100) + parts[p];
    }
    return key;
}

QString foldedForMatching(QStringView text)
{
    return text.toString().normalized(QString::NormalizationForm_KC).toCaseFolded();
}

void RecordModel::setRecords(QList<CatalogueRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    m_newAbove.reset();
    forgetFoldedTexts();
    endResetModel();
}

void RecordModel::markNewAbove(std::optional<qint64> id)
{
    if (id == m_newAbove)
        return;
    m_newAbove = id;
    if (!m_records.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1),
                           {NewRole, Qt::AccessibleDescriptionRole});
}

bool RecordModel::isNew(const CatalogueRecord &record) const
{
    bool read = false;
    const qint64 id = record.Id().toLongLong(&read);
    return m_newAbove && read && id > *m_newAbove;
}

bool RecordModel::matches(int row, const QString &foldedText) const
{
    if (row < 0 || row >= m_records.size())
        return false;
    if (m_foldedTexts.size() != m_records.size()) {
        m_foldedTexts.clear();
        m_foldedTexts.reserve(m_records.size());
        for (const CatalogueRecord &record : m_records) {
            // A line break between the fields: typed text never holds one, so no match spans
            // two fields.
            m_foldedTexts.append(foldedForMatching(record.Category()) + u'\n' +
                                 foldedForMatching(record.Title()) + u'\n' +
                                 foldedForMatching(record.Remark()));
        }
    }
    return m_foldedTexts.at(row).contains(foldedText);
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_records.size());
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const CatalogueRecord &record = m_records.at(index.row());
    const QStringView text = record.field(columnFields[index.column()]);
    switch (role) {
    case Qt::DisplayRole:
        return encoding::withBidiControlsShown(text);
    case Qt::ToolTipRole:
        // Tool tips guess whether a text is rich text; cell texts are plain, always shown as
        // written.
        return text.isEmpty()
                   ? QString()
                   : QString(u"<qt>"_s + encoding::withBidiControlsShown(text).toHtmlEscaped());
    case DownloadFieldRole:
        return record.DownloadField().toString();
    case PagePositionRole:
        return index.row();
    case IdRole:
        return record.Id().toString();
    case NewRole:
        return isNew(record);
    case Qt::AccessibleDescriptionRole:
        return isNew(record) ? QCoreApplication::translate("catalogue::RecordModel", "新记录")
                             : QString();
    case SortRole:
        if (index.column() == UpdateTimeColumn) {
            if (const std::optional<qint64> date = updateTimeSortValue(text))
                return qlonglong(*date);
        }
        return text.toString();
    default:
        return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QCoreApplication::translate("catalogue::RecordModel",
                                       columnHeaders[static_cast<std::size_t>(section)]);
}

} // namespace catalogue
